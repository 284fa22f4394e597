/*
 * Passes button messages on to the active UIManager, looked up afresh on each call and not stored.
 * Scene content binds to the names registered here, and each handler is the same null-checked
 * hand-over through ui, so without a manager a press writes an error line and does nothing else.
 */
#include "game/ui/ui_manager_relay.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/ui/ui_manager.h"

[[maybe_unused]] static const auto uiManagerRelayType = sb::registerComponent<UIManagerRelay>("UIManagerRelay")
                                                            .answers("RateUs", &UIManagerRelay::RateUs)
                                                            .answers("MoreGames", &UIManagerRelay::MoreGames)
                                                            .answers("OnClickQuit", &UIManagerRelay::OnClickQuit)
                                                            .answers("QuitYes", &UIManagerRelay::QuitYes)
                                                            .answers("QuitNo", &UIManagerRelay::QuitNo);

// The argument serves only the error line. An inactive manager counts as missing, so callers must
// test the result for null.
UIManager* UIManagerRelay::ui(const char* call) {
    UIManager* manager = world().findActive<UIManager>();
    if (!manager) sb::logError("UIManagerRelay: no UIManager in the scene for ", call, " from \"", object().name(), "\"");
    return manager;
}

void UIManagerRelay::RateUs() {
    if (UIManager* m = ui("RateUs")) m->RateUs();
}
void UIManagerRelay::MoreGames() {
    if (UIManager* m = ui("MoreGames")) m->MoreGames();
}
void UIManagerRelay::OnClickQuit() {
    if (UIManager* m = ui("OnClickQuit")) m->OnClickQuit();
}
void UIManagerRelay::QuitYes() {
    if (UIManager* m = ui("QuitYes")) m->QuitYes();
}
void UIManagerRelay::QuitNo() {
    if (UIManager* m = ui("QuitNo")) m->QuitNo();
}

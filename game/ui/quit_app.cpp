/*
 * Routes a back press to the topmost open menu or, failing that, to the quit panel. The press can
 * arrive by two routes, the back key polled in lateUpdate() and the input event, and both end in
 * Back(), where claimBackPress() keeps one press from acting twice.
 */
#include "game/ui/quit_app.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/frame/input_manager.h"
#include "game/ui/back_press.h"
#include "game/ui/ui_manager.h"

[[maybe_unused]] static const auto quitAppType = sb::registerComponent<QuitApp>("QuitApp");

void QuitApp::onEnable() { InputManager::onInputEvent(world()).subscribe(this, &QuitApp::OnInputEvent); }

void QuitApp::onDisable() { InputManager::onInputEvent(world()).unsubscribe(this); }

void QuitApp::lateUpdate() {
    if (sb::Input::of(world()).backPressed()) Back();
}

void QuitApp::OnInputEvent(const std::string& action, BUTTONSTATE buttonState) {
    if (buttonState == BUTTONSTATE::PRESS && action == backAction) Back();
}

sb::SceneObject* QuitApp::panel() const {
    if (quitPanel) return quitPanel.get();
    auto* ui = world().findActive<UIManager>();
    return ui ? ui->quitPanel.get() : nullptr;
}

void QuitApp::Back() {
    BackPressTarget* top = topBackPressTarget(world());
    sb::SceneObject* p = panel();
    // Tested before the claim, so a press with nothing to act on is left unclaimed.
    if (!top && !p) {
        sb::logError("QuitApp on '", object().path(), "': no quit panel to open");
        return;
    }
    if (!claimBackPress(world())) return;
    if (top) top->OnBackPress();
    else p->setActive(!p->activeSelf());
}

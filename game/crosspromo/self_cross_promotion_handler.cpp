/*
 * Binds the chosen app's action to PlayBtn through the base class, then to OkBtn if set, so both
 * buttons lead to the same page.
 */
#include "game/crosspromo/self_cross_promotion_handler.h"

#include "engine/core/component_registry.h"

namespace {
[[maybe_unused]] const auto type = sb::registerComponent<SelfCrossPromotionHandler>("SelfCrossPromotionHandler");
}

void SelfCrossPromotionHandler::bindAction(const std::function<void()>& action) {
    SinglePromoHandler::bindAction(action);
    if (OkBtn) OkBtn->onClick.addListener(action);
}

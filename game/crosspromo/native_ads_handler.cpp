/*
 * Switches on the first child of the promo image; SinglePromoHandler calls this only after finding
 * PromoImage set.
 */
#include "game/crosspromo/native_ads_handler.h"

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"

namespace {
[[maybe_unused]] const auto type = sb::registerComponent<NativeAdsHandler>("NativeAdsHandler");
}

void NativeAdsHandler::onShowChosen() {
    if (sb::SceneObject* first = PromoImage->object().child(0)) first->setActive(true);
}

/*
 * Deactivates its own object on enable when AdConfig has adverts switched off, and otherwise
 * leaves it alone.
 */
#include "game/ads/ads_only.h"

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "game/ads/ad_config.h"

[[maybe_unused]] static const auto adsOnlyType = sb::registerComponent<AdsOnly>("AdsOnly");

void AdsOnly::onEnable() {
    if (!AdConfig::of(world()).adsEnabled) object().setActive(false);
}

/*
 * Schedules the object's own removal by message name whenever it is enabled, so the name given to
 * invoke must match the registered one.
 */
#include "game/ads/destroy_ads_load_pannel.h"

#include "engine/core/component_registry.h"
#include "engine/core/world.h"

[[maybe_unused]] static const auto destroyPanelType =
    sb::registerComponent<DestroyAdsLoadPannel>("DestroyAdsLoadPannel").answers("DestroySelf", &DestroyAdsLoadPannel::DestroySelf);

void DestroyAdsLoadPannel::onEnable() { invoke("DestroySelf", kDelay); }

void DestroyAdsLoadPannel::DestroySelf() { world().destroy(&object()); }

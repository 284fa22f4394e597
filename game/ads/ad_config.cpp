#include "game/ads/ad_config.h"

#include <memory>

#include "engine/core/world.h"

AdConfig& AdConfig::of(sb::World& world) {
    if (auto* c = world.service<AdConfig>()) return *c;
    return world.setService(std::make_unique<AdConfig>());
}

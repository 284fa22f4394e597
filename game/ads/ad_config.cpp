/*
 * Creates a world's advert settings on first request, taking adsEnabled from the game settings if
 * they load.
 */
#include "game/ads/ad_config.h"

#include <memory>

#include "engine/core/world.h"
#include "game/frame/game_settings.h"

AdConfig& AdConfig::of(sb::World& world) {
    if (auto* c = world.service<AdConfig>()) return *c;
    auto config = std::make_unique<AdConfig>();
    if (auto settings = GameSettings::Load()) config->adsEnabled = settings->adverts;
    return world.setService(std::move(config));
}

/*
 * Looks the settings up as a world service and registers default ones when absent.
 */
#include "game/frame/global_game_settings.h"

#include "engine/core/world.h"

GlobalGameSettings& GlobalGameSettings::of(sb::World& world) {
    if (auto* s = world.service<GlobalGameSettings>()) return *s;
    return world.setService(std::make_unique<GlobalGameSettings>());
}

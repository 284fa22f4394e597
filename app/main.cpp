/*
 * Runs the game through the engine's application runner, with a callback that applies the parsed
 * run choices to the world and gives up at the first one that fails.
 */
#include "engine/platform/application.h"
#include "game/ads/ad_config.h"
#include "game/autoplay/autoplay.h"
#include "game/bootstrap/run_choices.h"
#include "game/enemies/arena_choices.h"
#include "game/ui/developer_mode.h"

int main(int argc, char** argv) {
    return sb::runApplication(argc, argv, [](sb::World& world, const sb::RunChoices& c, std::string& error) {
        if (c.dev) startDeveloperMode(world);
        if (c.noAds) AdConfig::of(world).adsEnabled = false;
        if (c.autoplay && !startAutoplay(world, *c.autoplay, c.autoplayLevels, error)) return false;
        // Short-circuits, so the arena choices are not tried once the level or player choice
        // fails.
        return takeRunChoices(world, c.level, c.player, error) &&
               takeArenaChoices(world, c.arenaEnemy, c.arenaEnemies, c.benchmark, error);
    });
}

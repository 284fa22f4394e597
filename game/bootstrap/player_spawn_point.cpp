/*
 * Puts the player character into a level as it starts. start() first destroys the sound manager
 * left over from the menus, then picks one template, the run's chosen one before this spawn
 * point's default, and loadPlayer() makes the copy. With neither set, it logs a line and the level
 * starts without a player from here.
 */
#include "game/bootstrap/player_spawn_point.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object_template.h"
#include "engine/core/world.h"
#include "game/audio/sound_manager.h"
#include "game/frame/global_game_settings.h"

[[maybe_unused]] static const auto playerSpawnPointType = sb::registerComponent<PlayerSpawnPoint>("PlayerSpawnPoint");

void PlayerSpawnPoint::start() {
    // The menus' sound manager has outlived its scenes; a level brings its own sounds.
    if (SoundManager* menuSounds = SoundManager::instance(world()).get()) world().destroy(&menuSounds->object());

    // Read from the world's settings, where takeRunChoices() may have put a character before the
    // first scene.
    const sb::TemplateRef& chosen = GlobalGameSettings::of(world()).Player1Prefab;
    if (chosen)
        loadPlayer(chosen);
    else if (defaultPlayerPrefab)
        loadPlayer(defaultPlayerPrefab);
    else
        sb::log("PlayerSpawnPoint: no player character chosen and no default assigned; "
                "assign a player template to defaultPlayerPrefab");
}

void PlayerSpawnPoint::loadPlayer(const sb::TemplateRef& playerPrefab) {
    if (!playerPrefab) return;
    const sb::ObjectTemplate& tmpl = *playerPrefab.get();
    sb::instantiate(world(), tmpl, object().position(), tmpl.root().rotation);
}

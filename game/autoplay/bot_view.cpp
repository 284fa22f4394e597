/*
 * Takes a fresh snapshot of the scene for the bot to decide from: screens and menus are looked up
 * by path, and everything in the fight is gathered in one walk over the objects. Each object is
 * sorted by the first component that matches in a fixed order, so it fills at most one role.
 * Nothing is kept between calls, and each SeenEnemy points at a live scene object, so a view is
 * good only while those objects exist.
 */
#include "game/autoplay/bot_view.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/enemies/enemy_ai.h"
#include "game/enemies/kill_box.h"
#include "game/units/breakable_object.h"
#include "game/units/health_pickup.h"
#include "game/units/health_system.h"
#include "game/units/player_combat.h"
#include "game/units/weapon_pickup.h"

namespace {

// Both numbers become floats before the division, so 30 of 40 gives 0.75. Without a HealthSystem,
// or with a MaxHp of 0, the share is 1 and the object counts as unhurt.
float healthShare(const sb::SceneObject& o) {
    const HealthSystem* h = o.get<HealthSystem>();
    return h && h->MaxHp > 0 ? float(h->CurrentHp) / float(h->MaxHp) : 1.0f;
}

bool shown(const sb::World& world, const char* path) {
    const sb::SceneObject* o = world.find(path);
    return o && o->activeInHierarchy();
}

}  // namespace

BotView BotView::see(const sb::World& world) {
    BotView v;
    v.paused = world.time().timeScale == 0;
    v.levelComplete = shown(world, "UI/LevelComplete");
    v.nextOffered = shown(world, kNextLevel);
    v.gameOver = shown(world, "UI/GameOver");
    v.mainMenu = shown(world, kPlay);
    v.levelSelection = shown(world, kFirstLevelTile);
    // One walk over the scene a frame; the game holds a few thousand objects.
    world.forEachObject(
        [&](sb::SceneObject& o) {
            // The first player found is the one the view describes; `hasPlayer` keeps a later one
            // from overwriting it.
            if (const PlayerCombat* p = o.get<PlayerCombat>(); p && !v.hasPlayer) {
                v.hasPlayer = true;
                v.playerDead = p->isDead;
                v.player = o.position();
                if (const UnitState* s = o.get<UnitState>()) v.playerState = s->currentState;
                v.facing = dirValue(p->currentDirection);
                v.health = healthShare(o);
                v.armed = p->currentWeapon != nullptr;
            } else if (const EnemyAI* e = o.get<EnemyAI>()) {
                if (!e->isDead)
                    v.enemies.push_back({&o, o.position(), e->enemyState, dirValue(e->currentDirection), healthShare(o)});
            } else if (o.get<HealthPickup>()) {
                v.healthKits.push_back(o.position());
            } else if (o.get<WeaponPickup>()) {
                v.weapons.push_back(o.position());
            } else if (o.get<BreakableObject>()) {
                v.breakables.push_back(o.position());
            } else if (o.get<KillBox>()) {
                const sb::BoxCollider* box = o.get<sb::BoxCollider>();
                // A box 4 wide under an x scale of 1.5 gives a half width of 3; a pit without a
                // box counts as 1 to either side.
                float half = box ? box->size.get().x * o.lossyScale().x / 2 : 1;
                v.pits.push_back({o.position().x, half});
            }
        },
        false);
    return v;
}

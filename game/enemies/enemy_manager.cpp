/*
 * Decides which enemies attack and which hang back, working from the list that enemies join when
 * they start. getActiveEnemies rebuilds activeEnemies from that list before tactics are dealt or
 * forced and before the AIs are switched off, while setAgressive uses the last snapshot as it
 * stands. List order is the priority, so removing an early entry moves a later enemy up at the
 * re-deal that follows.
 */
#include "game/enemies/enemy_manager.h"

#include <algorithm>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/enemies/enemy_ai.h"
#include "game/enemies/enemy_wave_system.h"
#include "game/frame/player_options.h"

namespace {

// Without a wave system in the scene.
constexpr int kDefaultMaxAttackers = 3;

EnemyAI* aiOf(sb::SceneObject& enemy) {
    auto* ai = enemy.get<EnemyAI>();
    if (!ai) sb::logError("EnemyManager: enemy '", enemy.path(), "' has no EnemyAI; its tactic is left alone");
    return ai;
}

void setTactic(sb::SceneObject& enemy, ENEMYTACTIC tactic) {
    if (EnemyAI* ai = aiOf(enemy)) ai->SetEnemyTactic(tactic);
}

}  // namespace

// The first call for a world creates the manager and also provides it as the EnemyRoster, so code
// that knows only that interface reaches the same object.
EnemyManager& EnemyManager::of(sb::World& world) {
    if (auto* m = world.service<EnemyManager>()) return *m;
    EnemyManager& m = world.setService(std::make_unique<EnemyManager>(world));
    EnemyRoster::provide(world, &m);
    return m;
}

// Creates nothing, unlike of: the result is null until the world has a manager, and callers must
// check it.
EnemyManager* EnemyManager::find(const sb::World& world) { return world.service<EnemyManager>(); }

void EnemyManager::getActiveEnemies() {
    activeEnemies.clear();
    for (const sb::ObjectRef& e : enemyList) {
        // An object can still be reachable after being marked destroyed, so both are tested.
        // enemyList itself is left unchanged.
        const sb::SceneObject* o = e.get();
        if (o && !o->isDestroyed() && o->activeSelf()) activeEnemies.push_back(e);
    }
}

// Adds the difficulty's extra attackers to the wave system's limit. With 3 slots and -1 extra the
// result is 2; with 1 slot and -1 it stays 1. Without a difficulty table the limit is used
// unchanged.
int EnemyManager::MaxEnemyAttacking() const {
    const EnemyWaveSystem* waves = world_.findActive<EnemyWaveSystem>();
    const int slots = waves ? waves->MaxAttackers : kDefaultMaxAttackers;
    const auto table = DifficultyTable::Load();
    const int extra = table ? table->row(PlayerOptions::of(world_).difficulty).extraAttackers : 0;
    // Easy's fewer slots never leave a wave without an attacker.
    return extra == 0 ? slots : std::max(1, slots + extra);
}

void EnemyManager::SetEnemyTactics() {
    getActiveEnemies();
    // Looked up once: finding the wave system walks the scene, and a re-deal comes with every death.
    const int attackers = MaxEnemyAttacking();
    // With five active enemies and three slots, entries 0 to 2 engage, and 3 and 4 keep a medium
    // distance.
    for (size_t i = 0; i < activeEnemies.size(); ++i)
        if (sb::SceneObject* o = activeEnemies[i].get())
            setTactic(*o, int(i) < attackers ? ENEMYTACTIC::ENGAGE : ENEMYTACTIC::KEEPMEDIUMDISTANCE);
}

void EnemyManager::setAgressive(sb::SceneObject* enemy) {
    if (!enemy) return;
    setTactic(*enemy, ENEMYTACTIC::ENGAGE);
    // The first other entry makes room, whatever its tactic was: until the next re-deal
    // there may be one attacker more than the limit.
    for (const sb::ObjectRef& e : activeEnemies) {
        sb::SceneObject* o = e.get();
        if (!o || o == enemy) continue;
        setTactic(*o, ENEMYTACTIC::KEEPMEDIUMDISTANCE);
        return;
    }
}

void EnemyManager::ForceEnemyTactic(ENEMYTACTIC tactic) {
    getActiveEnemies();
    for (const sb::ObjectRef& e : activeEnemies)
        if (sb::SceneObject* o = e.get()) setTactic(*o, tactic);
}

void EnemyManager::DisableAllEnemyAIs() {
    getActiveEnemies();
    for (const sb::ObjectRef& e : activeEnemies)
        if (sb::SceneObject* o = e.get())
            if (EnemyAI* ai = aiOf(*o)) ai->enableAI = false;
}

// The AIs must be switched off before the list is cleared: activeEnemies is rebuilt from
// enemyList, so the other order would find nobody to stop.
void EnemyManager::PlayerHasDied() {
    DisableAllEnemyAIs();
    enemyList.clear();
}

// An object without an EnemyAI gives an empty result and no error, unlike aiOf.
std::optional<UNITSTATE> EnemyManager::EnemyState(const sb::SceneObject& enemy) const {
    if (const EnemyAI* ai = enemy.get<EnemyAI>()) return ai->enemyState;
    return std::nullopt;
}

void EnemyManager::RemoveEnemyFromList(sb::SceneObject* g) {
    for (auto it = enemyList.begin(); it != enemyList.end(); ++it) {
        if (it->get() == g) {
            enemyList.erase(it);
            // The erase invalidates the iterator, so the loop must end here.
            break;
        }
    }
    // Runs even when the enemy was not listed, so each call ends with freshly dealt tactics.
    SetEnemyTactics();
}

#pragma once
// The enemies of a world and who of them attacks: the earliest-registered few engage,
// the others keep a medium distance. One per world, made on first use.
#include <vector>

#include "engine/core/ref.h"
#include "game/enemies/enemy_actions.h"
#include "game/units/enemy_roster.h"

namespace sb { class World; }

class EnemyManager : public EnemyRoster {
public:
    explicit EnemyManager(sb::World& world) : world_(world) {}

    static EnemyManager& of(sb::World& world);
    static EnemyManager* find(const sb::World& world);

    // Every enemy that started and has not died, in start-up order. Entries of enemies
    // destroyed without dying read as none and stay until the player dies.
    std::vector<sb::ObjectRef> enemyList;
    // The entries of enemyList that still exist and are active, as last rebuilt.
    std::vector<sb::ObjectRef> activeEnemies;

    void getActiveEnemies();
    void SetEnemyTactics();
    int MaxEnemyAttacking() const;
    void setAgressive(sb::SceneObject* enemy);
    void ForceEnemyTactic(ENEMYTACTIC tactic);
    void DisableAllEnemyAIs();
    void PlayerHasDied() override;
    void RemoveEnemyFromList(sb::SceneObject* g);

    std::span<const sb::ObjectRef> ActiveEnemies() const override { return activeEnemies; }
    std::optional<UNITSTATE> EnemyState(const sb::SceneObject& enemy) const override;

private:
    sb::World& world_;
};

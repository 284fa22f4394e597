#pragma once
// The component on every enemy's root: each frame it sorts the distance to the target
// into a range band and, by the tactic the enemy manager dealt, attacks, approaches,
// keeps a distance or stands. It also spreads enemies apart in depth, registers the
// enemy with the manager and carries out its death.
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/object_template.h"
#include "game/enemies/enemy_actions.h"

class EnemyAI : public EnemyActions {
public:
    bool enableAI = false;  // enemy templates switch it on; off at death and when the player dies
    std::vector<UNITSTATE> ActiveAIStates = {UNITSTATE::IDLE, UNITSTATE::WALK};  // where the AI decides
    sb::TemplateRef healthObj;  // may be dropped at death

    template <class Visit> void fields(Visit& v) {
        EnemyActions::fields(v);
        v("enableAI", enableAI);
        v("ActiveAIStates", ActiveAIStates);
        v("healthObj", healthObj);
    }

    void start() override;
    void update() override;
    void fixedUpdate() override { OnFixedUpdate(); }
    void lateUpdate() override { OnLateUpdate(); }

    // One decision.
    void AI();
    RANGE GetDistanceToTarget();
    void SetEnemyTactic(ENEMYTACTIC tactic) { enemyTactic = tactic; }
    void SetZSpread();
    void Death();
};

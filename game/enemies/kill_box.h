#pragma once
// A volume under a pit: whatever falls in is removed, and the level may start again. An
// enemy that falls in counts as beaten, as if it had died, so its wave can still end.
#include "engine/core/component.h"
#include "engine/core/routine.h"

class KillBox : public sb::Component {
public:
    bool RestartOnPlayerKill = false;
    bool RestartOnEnemyKill = false;

    template <class Visit> void fields(Visit& v) {
        v("RestartOnPlayerKill", RestartOnPlayerKill);
        v("RestartOnEnemyKill", RestartOnEnemyKill);
    }

    void onTriggerEnter(sb::Collider& other) override;

private:
    sb::Routine RestartLevel();
};

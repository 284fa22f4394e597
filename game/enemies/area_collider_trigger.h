#pragma once
// Put on a cleared wave's area collider: the player walking into it starts the next
// wave, and the collider goes.
#include "engine/core/component.h"
#include "engine/core/ref.h"

class EnemyWaveSystem;

class AreaColliderTrigger : public sb::Component {
public:
    sb::Ref<::EnemyWaveSystem> EnemyWaveSystem;  // told when the player enters

    template <class Visit> void fields(Visit& v) { v("EnemyWaveSystem", EnemyWaveSystem); }

    void onTriggerEnter(sb::Collider& other) override;

private:
    bool entered_ = false;  // the player's other colliders may enter in the same step
};

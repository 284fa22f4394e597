#pragma once
// One wave of a level: the enemies still to beat and the area collider that closes its
// arena. Plain content data, edited as the wave system's EnemyWaves.
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/physics/collider.h"

namespace sb { class SceneObject; }

struct EnemyWave {
    std::string WaveName = "Wave";           // label for level authors
    sb::Ref<sb::BoxCollider> AreaCollider;   // closes the arena; a trigger onward once cleared
    std::vector<sb::ObjectRef> EnemyList;    // the enemies still to be destroyed

    template <class Visit> void fields(Visit& v) {
        v("WaveName", WaveName);
        v("AreaCollider", AreaCollider);
        v("EnemyList", EnemyList);
    }

    bool waveComplete() const { return EnemyList.empty(); }
    // True when `g` was one of the wave's enemies.
    bool RemoveEnemyFromWave(const sb::SceneObject* g);
};

#pragma once
// Drops an item when its object dies ("Death" from the HealthSystem), thrown upward.
#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

class SpawnItemOnDestroy : public sb::Component {
public:
    sb::TemplateRef itemToSpawn;
    sb::Vec3 SpawnOffset = {0, 1.5f, 0};  // units from the object's position
    float spawnUpForce = 5;               // units per second, upward

    template <class Visit> void fields(Visit& v) {
        v("itemToSpawn", itemToSpawn);
        v("SpawnOffset", SpawnOffset);
        v("spawnUpForce", spawnUpForce);
    }

    void Death();

private:
    sb::Routine SpawnItem();

    bool spawned_ = false;  // "Death" repeats with every blow on a unit at 0
};

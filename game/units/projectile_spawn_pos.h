#pragma once
// Marks where the player's projectiles start: on the weapon bone or below it, also in
// the model of a weapon held there.
#include "engine/core/component.h"

class ProjectileSpawnPos : public sb::Component {
public:
    template <class Visit> void fields(Visit&) {}
};

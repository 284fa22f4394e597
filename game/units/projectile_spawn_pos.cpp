/*
 * Registers a marker component that holds no data or behaviour.
 */
#include "game/units/projectile_spawn_pos.h"

#include "engine/core/component_registry.h"

[[maybe_unused]] static const auto projectileSpawnPosType =
    sb::registerComponent<ProjectileSpawnPos>("ProjectileSpawnPos");

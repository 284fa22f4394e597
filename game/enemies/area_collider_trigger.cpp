/*
 * Starts the next wave the first time a collider tagged Player enters, then destroys its own
 * object, even when no wave system is set.
 */
#include "game/enemies/area_collider_trigger.h"

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/enemies/enemy_wave_system.h"

[[maybe_unused]] static const auto areaColliderTriggerType =
    sb::registerComponent<AreaColliderTrigger>("AreaColliderTrigger");

void AreaColliderTrigger::onTriggerEnter(sb::Collider& other) {
    if (entered_ || !other.object().compareTag("Player")) return;
    entered_ = true;
    // The member has the same name as its class, so the type needs the leading ::.
    if (::EnemyWaveSystem* waves = EnemyWaveSystem.get()) waves->StartNewWave();
    world().destroy(&object());
}

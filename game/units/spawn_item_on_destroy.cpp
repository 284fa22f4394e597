/*
 * Answers "Death" at most once per component: the flag is set before the routine starts, and the
 * routine makes the item, waits one fixed step, then throws it upward.
 */
#include "game/units/spawn_item_on_destroy.h"

#include "engine/core/component_registry.h"
#include "engine/core/object_template.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics_body.h"

[[maybe_unused]] static const auto spawnItemOnDestroyType =
    sb::registerComponent<SpawnItemOnDestroy>("SpawnItemOnDestroy").answers("Death", &SpawnItemOnDestroy::Death);

void SpawnItemOnDestroy::Death() {
    if (!itemToSpawn || spawned_) return;
    spawned_ = true;
    startRoutine(SpawnItem(), "SpawnItem");
}

sb::Routine SpawnItemOnDestroy::SpawnItem() {
    sb::SceneObject* made = sb::instantiate(world(), *itemToSpawn.get(), object().position() + SpawnOffset,
                                            itemToSpawn->root().rotation);
    if (!made) co_return;
    // A reference rather than the raw pointer crosses the wait, because the item may be destroyed
    // before the routine resumes.
    sb::ObjectRef item = made;
    // The new body joins the physics world at the step; the push must come after.
    co_await sb::nextFixedStep();
    if (!item) co_return;
    if (auto* body = item->get<sb::PhysicsBody>()) body->setVelocity({0, spawnUpForce, 0});
}

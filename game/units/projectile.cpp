/*
 * Launches a thrown object once, in start, then leaves the flight to its physics body and deals
 * damage on trigger contacts. Speed and direction must be set before start, which reads them once;
 * damage is read at each hit.
 */
#include "game/units/projectile.h"

#include "engine/core/component_registry.h"
#include "engine/core/object_template.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_body.h"

[[maybe_unused]] static const auto projectileType = sb::registerComponent<Projectile>("Projectile");

void Projectile::start() {
    if (auto* body = get<sb::PhysicsBody>()) body->setVelocity({float(dirValue(direction)) * speed, 0, 0});
    if (auto* c = get<sb::Collider>()) c->setTrigger(true);
    // Modelled flying toward +x.
    object().setRotation(direction == DIRECTION::Right ? sb::Quat::euler({0, 180, 0}) : sb::Quat::identity());
    if (EffectOnSpawn) sb::instantiate(world(), *EffectOnSpawn.get(), object().position(), sb::Quat::identity());
}

void Projectile::onTriggerEnter(sb::Collider& other) {
    // With destroyOnHit, a second contact arriving after the first hit must not deal damage again.
    if (object().isDestroyed()) return;
    sb::SceneObject& target = other.object();
    if (!target.compareTag("Enemy")) return;
    auto* d = target.get<IDamagable>();
    if (!d) return;
    d->Hit(damage);
    if (destroyOnHit) world().destroy(&object());
}

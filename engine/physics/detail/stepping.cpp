// One fixed step: the scene's changes go to Bullet, Bullet steps, bodies move their objects.
#include "engine/physics/detail/bullet_convert.h"
#include "engine/physics/detail/physics_impl.h"

namespace sb {

void Physics::Impl::syncPlacements() {
    uint64_t writes = SceneObject::transformWrites();
    if (writes == syncedWrites) return;
    for (BodyState* b : bodies) {
        Vec3 p = b->object->position();
        Quat r = b->object->rotation();
        if (p == b->lastPos && r == b->lastRot) continue;
        placeBodyFromObject(*b);
    }
    for (ColliderState* c : colliders) {
        if (c->place != ColliderState::Place::Standalone) continue;
        Vec3 p = c->object->position();
        Quat r = c->object->rotation();
        if (p == c->lastPos && r == c->lastRot) continue;
        placeStandalone(*c);
        dyn.updateSingleAabb(c->standalone.get());
    }
    syncedWrites = SceneObject::transformWrites();
}

void Physics::Impl::syncSettings() {
    // A reparented collider may have a new body.
    for (ColliderState* c : std::vector<ColliderState*>(colliders))
        if (shapeChanged(*c) || c->layer != c->object->layer() || c->body != bodyFor(*c->object)) place(*c);
    for (BodyState* b : std::vector<BodyState*>(bodies)) {
        const PhysicsBody& p = *b->owner;
        if (b->mass != p.mass || b->kinematic != p.isKinematic || b->gravity != p.useGravity ||
            b->fx != p.freezeRotationX || b->fy != p.freezeRotationY || b->fz != p.freezeRotationZ ||
            b->layer != b->object->layer())
            configureBody(*b);  // leaving and joining the world also renews its pairs
    }
}

void Physics::Impl::step(float dt) {
    syncSettings();
    syncPlacements();
    for (BodyState* b : bodies) {
        if (b->kinematic) continue;
        const PhysicsBody& p = *b->owner;
        if (p.drag > 0) b->rb->setLinearVelocity(b->rb->getLinearVelocity() / (1 + p.drag * dt));
        if (p.angularDrag > 0) b->rb->setAngularVelocity(b->rb->getAngularVelocity() / (1 + p.angularDrag * dt));
    }
    dyn.stepSimulation(dt, 0, dt);
    for (BodyState* b : bodies) {
        if (b->kinematic) continue;
        const btTransform& t = b->rb->getWorldTransform();
        Vec3 p = vec(t.getOrigin());
        Quat r = quat(t.getRotation());
        if (!(p == b->lastPos)) b->object->setPosition(p);
        if (!(r == b->lastRot)) b->object->setRotation(r);
        b->lastPos = b->object->position();
        b->lastRot = b->object->rotation();
    }
    // Triggers riding on bodies, and colliders on their children, go where the bodies went.
    syncPlacements();
}

}  // namespace sb

// One fixed step: the scene's changes go to Bullet, Bullet steps, bodies move their objects.
#include "engine/core/world.h"
#include "engine/physics/detail/bullet_convert.h"
#include "engine/physics/detail/physics_impl.h"

namespace sb {

void Physics::Impl::syncChanges() {
    const std::vector<SceneObject*>& changed = world.changedObjects();
    if (changed.empty()) return;
    // An object under a changed one is reached through it; its own mark adds nothing.
    // By index: nothing here should list more, but a write would not upset the walk.
    for (size_t i = 0; i < changed.size(); ++i) {
        SceneObject* o = changed[i];
        bool below = false;
        for (const SceneObject* p = o->parent(); p && !below; p = p->parent()) below = p->listedChanged();
        if (!below) syncObject(*o);
    }
    world.clearChanged();
}

void Physics::Impl::syncObject(SceneObject& o) {
    for (const auto& comp : o.components()) {
        if (auto* c = dynamic_cast<Collider*>(comp.get())) {
            ColliderState* s = c->state_;
            if (!s || s->place == ColliderState::Place::None) continue;
            // New fields, scale, layer or body (re-parented) ask for a new placement.
            if (fieldsChanged(*s) || !(s->scale == absScale(o.lossyScale())) || s->layer != o.layer() ||
                s->body != bodyFor(o)) {
                place(*s);
            } else if (s->place == ColliderState::Place::Standalone) {
                if (o.position() == s->lastPos && o.rotation() == s->lastRot) continue;
                placeStandalone(*s);
                dyn.updateSingleAabb(s->standalone.get());
            }
        } else if (auto* p = dynamic_cast<PhysicsBody*>(comp.get())) {
            BodyState* b = p->state_;
            if (!b || !b->inWorld) continue;
            if (b->layer != o.layer()) configureBody(*b);  // leaving and joining the world also renews its pairs
            if (!(o.position() == b->lastPos && o.rotation() == b->lastRot)) placeBodyFromObject(*b);
        }
    }
    for (SceneObject* child : o.children())
        if (child->followedBelow() > 0) syncObject(*child);
}

void Physics::Impl::syncSettings() {
    for (BodyState* b : bodies) {
        const PhysicsBody& p = *b->owner;
        if (b->mass != p.mass || b->kinematic != p.isKinematic || b->gravity != p.useGravity ||
            b->fx != p.freezeRotationX || b->fy != p.freezeRotationY || b->fz != p.freezeRotationZ)
            configureBody(*b);
    }
}

void Physics::Impl::step(float dt) {
    syncSettings();
    syncChanges();
    for (BodyState* b : bodies) {
        b->stepFromPos = b->lastPos;
        b->stepFromRot = b->lastRot;
        if (b->kinematic) continue;
        const PhysicsBody& p = *b->owner;
        if (p.drag > 0) b->rb->setLinearVelocity(b->rb->getLinearVelocity() / (1 + p.drag * dt));
        if (p.angularDrag > 0) b->rb->setAngularVelocity(b->rb->getAngularVelocity() / (1 + p.angularDrag * dt));
    }
    dyn.stepSimulation(dt, 0, dt);
    bool nested = false;
    for (BodyState* b : bodies) {
        nested = nested || (b->object->parent() && bodyFor(*b->object->parent()));
        if (b->kinematic) continue;
        btTransform t = b->single ? b->rb->getWorldTransform() * b->offsetInverse : b->rb->getWorldTransform();
        Vec3 p = vec(t.getOrigin());
        Quat r = quat(t.getRotation());
        if (p == b->lastPos && r == b->lastRot) continue;
        if (!(p == b->lastPos)) b->object->setPosition(p);
        if (!(r == b->lastRot)) b->object->setRotation(r);
        b->lastPos = b->object->position();
        b->lastRot = b->object->rotation();
        // What rides on it goes where it went.
        for (ColliderState* c : b->riders) {
            placeStandalone(*c);
            dyn.updateSingleAabb(c->standalone.get());
        }
    }
    // The list now holds only the objects the bodies moved, and their riders are placed.
    // A body below another one moved with it, which only the full walk finds.
    if (nested) syncChanges();
    else world.clearChanged();
}

}  // namespace sb

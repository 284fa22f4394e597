#include "engine/physics/physics.h"

#include "engine/core/world.h"
#include "engine/physics/detail/bullet_convert.h"
#include "engine/physics/detail/physics_impl.h"

namespace sb {

Physics::Impl::Impl(World& w) : world(w) {
    boxCapsule.m_swapped = true;
    dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &capsuleBox);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &boxCapsule);
    dyn.getPairCache()->setOverlapFilterCallback(&pairFilter);
    dyn.setGravity(btVector3(0, -9.81f, 0));
    // Static objects are refreshed by hand when their objects move.
    dyn.setForceUpdateAllAabbs(false);
}

Physics::Impl::~Impl() {
    for (ColliderState* c : colliderStates) {
        if (c->place == ColliderState::Place::Standalone) dyn.removeCollisionObject(c->standalone.get());
        if (c->owner) c->owner->state_ = nullptr;
        delete c;
    }
    for (BodyState* b : bodyStates) {
        if (b->inWorld) dyn.removeRigidBody(b->rb.get());
        if (b->owner) b->owner->state_ = nullptr;
        delete b;
    }
}

Physics::Physics(World& world) : impl_(std::make_unique<Impl>(world)) {
    world.addHook(Phase::PhysicsStep, [this] { impl_->step(impl_->world.time().fixedDeltaTime); }, this);
    world.addHook(Phase::Triggers, [this] { impl_->dispatchTriggers(); }, this);
    world.addHook(Phase::Interpolation, [this] { impl_->interpolate(); }, this);
}

Physics::~Physics() { impl_->world.removeHooks(this); }

Physics& Physics::of(World& world) {
    if (Physics* p = world.service<Physics>()) return *p;
    return world.setService(std::make_unique<Physics>(world));
}

Physics* Physics::find(const World& world) { return world.service<Physics>(); }

Vec3 Physics::gravity() const { return vec(impl_->dyn.getGravity()); }
void Physics::setGravity(Vec3 g) { impl_->dyn.setGravity(bt(g)); }

}  // namespace sb

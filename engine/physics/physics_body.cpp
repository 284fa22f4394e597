/*
 * Passes a body component's lifecycle and velocities on to the physics world. While the body has a
 * state, velocities are read from Bullet; without one the component's own copies answer, so a
 * velocity can be set before there is a state.
 */
#include "engine/physics/physics_body.h"

#include "engine/core/component_registry.h"
#include "engine/core/load_timing.h"
#include "engine/core/log.h"
#include "engine/physics/detail/bullet_convert.h"
#include "engine/physics/detail/physics_impl.h"

namespace sb {

[[maybe_unused]] static const auto physicsBodyType = registerComponent<PhysicsBody>("PhysicsBody");

void PhysicsBody::awake() {
    LoadSpan span(LoadWork::PhysicsBodies);
    // Called for its effect: it makes the world's physics if there is none yet.
    Physics::of(world());
}
void PhysicsBody::onEnable() {
    LoadSpan span(LoadWork::PhysicsBodies);
    Physics::of(world()).impl_->enableBody(*this);
}
void PhysicsBody::onDisable() {
    // find rather than of, because taking a body down must not create a physics world.
    if (Physics* p = Physics::find(world())) p->impl_->disableBody(*this);
}
void PhysicsBody::onDestroy() {
    if (Physics* p = Physics::find(world())) p->impl_->releaseBody(*this);
}

Vec3 PhysicsBody::velocity() const { return state_ ? vec(state_->rb->getLinearVelocity()) : velocity_; }

void PhysicsBody::setVelocity(Vec3 v) {
    if (!finite(v)) {
        logError("PhysicsBody on '", object().path(), "': velocity (", v.x, ", ", v.y, ", ", v.z, ") ignored");
        return;
    }
    velocity_ = v;
    if (state_) {
        state_->rb->setLinearVelocity(bt(v));
        // Bullet does not move a sleeping body, and setting a velocity alone does not wake it.
        state_->rb->activate(true);
    }
}

Vec3 PhysicsBody::angularVelocity() const {
    return state_ ? vec(state_->rb->getAngularVelocity()) : angularVelocity_;
}

void PhysicsBody::setAngularVelocity(Vec3 w) {
    if (!finite(w)) {
        logError("PhysicsBody on '", object().path(), "': angular velocity (", w.x, ", ", w.y, ", ", w.z, ") ignored");
        return;
    }
    angularVelocity_ = w;
    if (state_) {
        state_->rb->setAngularVelocity(bt(w));
        state_->rb->activate(true);
    }
}

}  // namespace sb

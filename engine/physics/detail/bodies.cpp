// Bodies in the Bullet world: made on first enable, configured from their fields,
// taken out while disabled, released with their component.
#include <algorithm>

#include "engine/core/log.h"
#include "engine/physics/detail/bullet_convert.h"
#include "engine/physics/detail/physics_impl.h"

namespace sb {

// Only a body now in the world counts, so enableBody and disableBody must set inWorld before they
// place colliders again.
BodyState* Physics::Impl::activeBodyOn(const SceneObject& o) {
    // Asked for every changed collider each step, so without getAll's vector.
    for (const auto& c : o.components())
        if (!c->isDestroyed())
            if (auto* b = dynamic_cast<PhysicsBody*>(c.get()); b && b->state_ && b->state_->inWorld) return b->state_;
    return nullptr;
}

// The nearest body wins, starting with the object itself; null means the collider is static.
BodyState* Physics::Impl::bodyFor(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->parent())
        if (BodyState* b = activeBodyOn(*p)) return b;
    return nullptr;
}

// Makes the state once and keeps it through disabling, until releaseBody. The mass and the empty
// compound given here are placeholders that configureBody replaces before the body enters the
// world.
BodyState& Physics::Impl::bodyState(PhysicsBody& b) {
    if (b.state_) return *b.state_;
    auto* s = new BodyState;
    bodyStates.insert(s);
    s->object = &b.object();
    s->body = s;
    s->owner = &b;
    s->compound = std::make_unique<btCompoundShape>(false, 0);
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, s->compound.get());
    info.m_friction = 0;
    info.m_restitution = 0;
    s->rb = std::make_unique<btRigidBody>(info);
    // Cast to Proxy first, because a void pointer must be read back as the very type it was stored
    // as.
    s->rb->setUserPointer(static_cast<Proxy*>(s));
    s->rb->setLinearVelocity(bt(b.velocity_));
    s->rb->setAngularVelocity(bt(b.angularVelocity_));
    b.state_ = s;
    return *s;
}

static void setBodyTransform(BodyState& b) {
    b.lastPos = b.object->position();
    b.lastRot = b.object->rotation();
    // Placed by code: drawn there at once, not slid there from the last step.
    b.stepFromPos = b.lastPos;
    b.stepFromRot = b.lastRot;
    // Bullet's pose is the object's pose times the offset: an unturned object at (5, 0, 0) with
    // offset (0, 1, 0) puts the body at (5, 1, 0).
    btTransform t = bt(b.lastPos, b.lastRot) * b.offset;
    b.rb->setWorldTransform(t);
    // Set along with the world transform so that Bullet does not interpolate from the old place.
    b.rb->setInterpolationWorldTransform(t);
}

void Physics::Impl::placeBodyFromObject(BodyState& b) {
    setBodyTransform(b);
    // Outside the world a body has no broadphase box to refresh.
    if (b.inWorld) dyn.updateSingleAabb(b.rb.get());
}

// Rebuilds shape, mass and flags from the component and the current children. A body in the world
// is taken out first and added again at the end, since Bullet picks the collision group and
// applies world gravity while adding. inWorld stays true in between.
void Physics::Impl::configureBody(BodyState& b) {
    PhysicsBody& p = *b.owner;
    bool was = b.inWorld;
    if (was) dyn.removeRigidBody(b.rb.get());
    // A body of one collider that cannot turn is that collider's shape, placed by the
    // collider's offset: Bullet then has no compound to walk for each of its pairs.
    b.single = b.children.size() == 1 && p.freezeRotationX && p.freezeRotationY && p.freezeRotationZ;
    if (b.single) {
        b.compound.reset();
        b.rb->setCollisionShape(b.children.front()->shape.get());
    } else {
        // With no children this is an empty compound: addRigidBody skips a body that has no shape
        // at all.
        b.compound = std::make_unique<btCompoundShape>(false, int(b.children.size()));
        for (ColliderState* c : b.children) b.compound->addChildShape(c->local, c->shape.get());
        b.rb->setCollisionShape(b.compound.get());
    }
    btTransform offset = b.single ? b.children.front()->local : btTransform::getIdentity();
    if (!(offset == b.offset)) {
        b.offset = offset;
        b.offsetInverse = offset.inverse();
        // Not placeBodyFromObject: the body may be out of the world here while inWorld is still
        // true, so it has no broadphase box to update.
        setBodyTransform(b);
    }
    b.kinematic = p.isKinematic;
    b.gravity = p.useGravity;
    b.fx = p.freezeRotationX;
    b.fy = p.freezeRotationY;
    b.fz = p.freezeRotationZ;
    b.layer = b.object->layer();
    float mass = p.mass;
    // Written this way round so that NaN takes the fallback too.
    if (!(mass > 0)) {
        if (b.mass != mass)
            logError("PhysicsBody on '", b.object->path(), "': mass must be above 0, not ", mass, "; using 1");
        mass = 1;
    }
    // Keeps the field's own value, not the substitute 1, so an unchanged mass of -2 is not logged
    // again on the next rebuild.
    b.mass = p.mass;
    // Clears both kinds, so a body that stops being kinematic becomes dynamic again; the other
    // flags stay.
    int flags = b.rb->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b.kinematic) {
        b.rb->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        b.rb->setMassProps(0, btVector3(0, 0, 0));
    } else {
        b.rb->setCollisionFlags(flags);
        btVector3 inertia(0, 0, 0);
        // Without colliders there is no shape to derive inertia from, and zero inertia would keep
        // torques from turning the body. The ball is 2/5 of mass times radius squared with radius
        // 0.5: mass 10 gives 1 on each axis.
        if (!b.children.empty()) b.rb->getCollisionShape()->calculateLocalInertia(mass, inertia);
        else inertia = btVector3(1, 1, 1) * (0.4f * mass * 0.25f);  // a small ball
        b.rb->setMassProps(mass, inertia);
    }
    b.rb->setAngularFactor(btVector3(b.fx ? 0 : 1, b.fy ? 0 : 1, b.fz ? 0 : 1));
    // A body that cannot turn needs no gyroscopic term, which Bullet works out every step.
    if (b.fx && b.fy && b.fz) b.rb->setFlags(b.rb->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    else b.rb->setFlags(b.rb->getFlags() | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    b.rb->setDamping(0, 0);
    // The children are sorted by serial, so the front one is the collider created first.
    b.rb->setFriction(b.children.empty() ? 0 : b.children.front()->friction);
    b.rb->setRestitution(0);
    // Must be settled before the body is added again, because addRigidBody gives world gravity to
    // a dynamic body without this flag.
    if (b.gravity) b.rb->setFlags(b.rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    else {
        b.rb->setFlags(b.rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.rb->setGravity(btVector3(0, 0, 0));
    }
    b.rb->updateInertiaTensor();
    if (was) addBodyToWorld(b);
}

void Physics::Impl::addBodyToWorld(BodyState& b) {
    dyn.addRigidBody(b.rb.get());
    // The body never falls asleep, so it keeps being simulated even at rest.
    b.rb->forceActivationState(DISABLE_DEACTIVATION);
    b.inWorld = true;
}

// Pose and configuration come first, while inWorld is false, so neither touches the broadphase.
// The colliders come last: bodyFor finds this body only once it is in the world.
void Physics::Impl::enableBody(PhysicsBody& p) {
    BodyState& b = bodyState(p);
    if (b.inWorld) return;
    placeBodyFromObject(b);
    configureBody(b);
    addBodyToWorld(b);
    b.object->addFollowed(1);
    bodies.push_back(&b);
    replaceCollidersOf(*b.object);
}

void Physics::Impl::disableBody(PhysicsBody& p) {
    BodyState* b = p.state_;
    if (!b || !b->inWorld) return;
    // Saved to the component, so the speeds outlast the Bullet body.
    p.velocity_ = vec(b->rb->getLinearVelocity());
    p.angularVelocity_ = vec(b->rb->getAngularVelocity());
    dyn.removeRigidBody(b->rb.get());
    b->inWorld = false;
    b->object->addFollowed(-1);
    std::erase(bodies, b);
    b->object->clearDrawOffset();
    // Also those moved out from under it since the last step.
    for (ColliderState* c : std::vector<ColliderState*>(colliders))
        if (c->body == b) place(*c);
}

void Physics::Impl::releaseBody(PhysicsBody& p) {
    // Must come first: it hands the colliders on while the state still exists. Any child left over
    // is then unplaced, so that none keeps a pointer to the deleted body.
    disableBody(p);
    if (BodyState* b = p.state_) {
        for (ColliderState* c : std::vector<ColliderState*>(b->children)) unplace(*c);
        bodyStates.erase(b);
        delete b;
        p.state_ = nullptr;
    }
}

}  // namespace sb

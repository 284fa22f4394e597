/*
 * Builds the Bullet world behind one engine world and takes it down again. Stepping, trigger
 * messages and interpolation are run by the engine world through three hooks. The Physics object
 * is kept there as a service, so the first call to of or create fixes the pool sizes.
 */
#include "engine/physics/physics.h"

#include <LinearMath/btPoolAllocator.h>

#include <algorithm>

#include "engine/core/world.h"
#include "engine/physics/detail/bullet_convert.h"
#include "engine/physics/detail/physics_impl.h"

namespace sb {

namespace {
btDefaultCollisionConstructionInfo constructionInfo(const PhysicsPools& p) {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = std::max(1, p.contactManifolds);
    info.m_defaultMaxCollisionAlgorithmPoolSize = std::max(1, p.pairAlgorithms);
    return info;
}
}  // namespace

PhysicsPools PhysicsPools::forBodies(int bodies) {
    PhysicsPools p;
    // 500 bodies give 1256. A negative count is taken as 0, which gives 256.
    const int wanted = 2 * std::max(0, bodies) + 256;
    p.contactManifolds = std::max(p.contactManifolds, wanted);
    p.pairAlgorithms = std::max(p.pairAlgorithms, wanted);
    return p;
}

Physics::Impl::Impl(World& w, const PhysicsPools& pools) : world(w), config(constructionInfo(pools)) {
    // Bullet looks up the algorithm by the ordered pair of shape types, so both orders are
    // registered; the flag tells this one that the box comes first.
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
        // The object leaves Bullet's world before its state is deleted, or that world would keep a
        // dead pointer. Clearing state_ lets a component that outlives the physics see that it has
        // none.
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

Physics::Physics(World& world, const PhysicsPools& pools) : impl_(std::make_unique<Impl>(world, pools)) {
    world.addHook(Phase::PhysicsStep, [this] { impl_->step(impl_->world.time().fixedDeltaTime); }, this);
    world.addHook(Phase::Triggers, [this] { impl_->dispatchTriggers(); }, this);
    world.addHook(Phase::Interpolation, [this] { impl_->interpolate(); }, this);
}

// The hooks capture this, so they must go before the object does. impl_ is still alive in this
// body, and the world must be too.
Physics::~Physics() { impl_->world.removeHooks(this); }

Physics& Physics::of(World& world) {
    if (Physics* p = world.service<Physics>()) return *p;
    return world.setService(std::make_unique<Physics>(world));
}

Physics* Physics::find(const World& world) { return world.service<Physics>(); }

bool Physics::create(World& world, const PhysicsPools& pools) {
    if (find(world)) return false;
    world.setService(std::make_unique<Physics>(world, pools));
    return true;
}

PhysicsPools Physics::pools() const {
    auto& config = impl_->config;
    return {config.getPersistentManifoldPool()->getMaxCount(), config.getCollisionAlgorithmPool()->getMaxCount()};
}

Vec3 Physics::gravity() const { return vec(impl_->dyn.getGravity()); }
void Physics::setGravity(Vec3 g) { impl_->dyn.setGravity(bt(g)); }

}  // namespace sb

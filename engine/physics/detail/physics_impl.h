#pragma once
// The Bullet world behind one Physics service, and what it keeps of bodies and
// colliders; private to the physics floor. Its members are defined by concept:
// physics.cpp (the world), bodies.cpp, colliders.cpp, stepping.cpp, triggers.cpp,
// probes.cpp and ../physics_queries.cpp.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/ref.h"
#include "engine/physics/detail/capsule_box_algorithm.h"
#include "engine/physics/detail/core_shape.h"
#include "engine/physics/detail/pair_filter.h"
#include "engine/physics/detail/proxy.h"
#include "engine/physics/detail/query_filter.h"
#include "engine/physics/physics.h"

namespace sb {

struct Physics::Impl {
    World& world;
    btDefaultCollisionConfiguration config;
    // Before the dispatcher, which holds them.
    CapsuleBoxAlgorithm::CreateFunc capsuleBox, boxCapsule;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dyn{&dispatcher, &broadphase, &solver, &config};
    PairFilter pairFilter;
    std::unordered_set<ColliderState*> colliderStates;
    std::unordered_set<BodyState*> bodyStates;
    std::vector<BodyState*> bodies;          // in the world, in the order they joined
    std::vector<ColliderState*> colliders;   // placed, in the order they joined
    // Trigger pairs overlapping after the last step, by serial (lower first).
    std::vector<std::pair<ColliderState*, ColliderState*>> touching;
    std::vector<std::pair<ColliderState*, ColliderState*>> touchingNext;   // scratch of a step
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> entered;          // scratch of a step
    // Scratch of the fast probes, kept at their size so that a probe allocates nothing.
    std::vector<const btDbvtNode*> walkStack;
    std::vector<ColliderState*> probeFound;

    Impl(World& w, const PhysicsPools& pools);
    ~Impl();

    // Bodies (bodies.cpp)
    static BodyState* activeBodyOn(const SceneObject& o);
    // The body a collider belongs to: on its own object, else on the nearest ancestor.
    static BodyState* bodyFor(const SceneObject& o);
    BodyState& bodyState(PhysicsBody& b);
    void placeBodyFromObject(BodyState& b);
    // Shape, mass and flags from the component's fields; the body leaves the world
    // while Bullet is told, as it asks for static, kinematic and mass changes.
    void configureBody(BodyState& b);
    void addBodyToWorld(BodyState& b);
    void enableBody(PhysicsBody& p);
    void disableBody(PhysicsBody& p);
    void releaseBody(PhysicsBody& p);

    // Colliders (colliders.cpp)
    ColliderState& colliderState(Collider& c);
    // The collider's own fields differ from what Bullet was given.
    static bool fieldsChanged(const ColliderState& s);
    void buildShape(ColliderState& s);
    void unplace(ColliderState& s);
    void placeStandalone(ColliderState& s);
    // Puts the collider where its flags and its object's body say it belongs.
    void place(ColliderState& s);
    void replaceCollidersOf(SceneObject& o);
    void enableCollider(Collider& c);
    void disableCollider(Collider& c);
    void releaseCollider(Collider& c);

    // Stepping (stepping.cpp)
    // Brings Bullet up to date with the objects the world lists as changed (moved by
    // code, scaled, re-layered, re-parented, collider fields written) and their
    // descendants; nothing else is looked at.
    void syncChanges();
    void syncObject(SceneObject& o);
    // Body fields written directly since the last step (bodies are few).
    void syncSettings();
    void step(float dt);

    // Drawing between steps (interpolation.cpp)
    // Each moving dynamic body's object is drawn at the pose the fixed-step fraction
    // puts between its last two; the rest are drawn where they are.
    void interpolate();

    // Trigger entries (triggers.cpp)
    void dispatchTriggers();
    bool stillTouching(const Ref<Collider>& a, const Ref<Collider>& b) const;
    static void tell(SceneObject& object, Collider& other);

    // Queries (../physics_queries.cpp)
    std::vector<Collider*> overlap(btCollisionShape& shape, const btTransform& where, QueryFilter filter);

    // Fast probes (probes.cpp): broadphase candidates, exact tests of cores.
    // Colliders touching the probe go to probeFound; `firstOnly` stops at the first.
    bool probe(const CoreShape& q, QueryFilter filter, bool firstOnly);
    ColliderState* castRay(const btVector3& from, const btVector3& dir, btScalar length, QueryFilter filter,
                           btScalar& distance, btVector3& normal);
};

}  // namespace sb

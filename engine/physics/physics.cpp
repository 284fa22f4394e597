#include "engine/physics/physics.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <limits>
#include <unordered_set>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_body.h"

namespace sb {

namespace {

btVector3 bt(Vec3 v) { return {v.x, v.y, v.z}; }
btQuaternion bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
Vec3 vec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quat quat(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
btTransform bt(Vec3 p, Quat r) { return btTransform(bt(r), bt(p)); }

// Contacts closer than this count as overlapping in queries (world units).
constexpr float kQueryTouch = 1e-4f;
// The longest ray Bullet is asked to trace; longer ones are cut (world units).
constexpr float kLongestRay = 1e5f;

Vec3 absScale(Vec3 s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(Quat q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

// A query at a non-finite place would answer at random: refuse it with a line.
bool queryInputOk(const char* what, std::initializer_list<Vec3> points, float size) {
    bool ok = std::isfinite(size);
    for (Vec3 p : points) ok = ok && finite(p);
    if (!ok) logError("physics ", what, " query with a non-finite point or size: nothing found");
    return ok;
}

// Still to be removed at the end of the frame, itself or through an ancestor.
bool leaving(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->parent())
        if (p->isDestroyed()) return true;
    return false;
}

}  // namespace

struct BodyState;
struct ColliderState;

// What a Bullet collision object stands for: a body (with its solid colliders as the
// children of one compound) or one collider of its own.
struct Proxy {
    SceneObject* object = nullptr;
    BodyState* body = nullptr;          // the body, or the body a standalone collider follows
    ColliderState* collider = nullptr;  // set for standalone colliders
};

struct ColliderState : Proxy {
    enum class Place { None, Standalone, InBody };

    Collider* owner = nullptr;
    uint64_t serial = 0;
    std::unique_ptr<btCollisionShape> shape;
    btTransform local = btTransform::getIdentity();
    // As last applied to Bullet.
    ShapeDesc desc;
    Vec3 center;
    Vec3 scale;
    bool trigger = false;
    float friction = 0;
    int layer = 0;
    bool wanted = false;  // enabled and active
    Place place = Place::None;
    std::unique_ptr<btCollisionObject> standalone;
    Vec3 lastPos;
    Quat lastRot;
};

struct BodyState : Proxy {
    PhysicsBody* owner = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rb;
    std::vector<ColliderState*> children;  // child i of the compound, in collider order
    bool inWorld = false;
    Vec3 lastPos;
    Quat lastRot;
    // As last applied to Bullet.
    float mass = 1;
    bool kinematic = false, gravity = true, fx = false, fy = false, fz = false;
    int layer = 0;
};

namespace {

ColliderState* colliderOf(const btCollisionObject* o, int childIndex) {
    auto* p = static_cast<Proxy*>(o->getUserPointer());
    if (!p) return nullptr;
    if (p->collider) return p->collider;
    auto& kids = p->body->children;
    if (childIndex < 0 || size_t(childIndex) >= kids.size()) return kids.size() == 1 ? kids[0] : nullptr;
    return kids[size_t(childIndex)];
}

bool isDynamic(const Proxy& p) { return !p.collider && !p.body->kinematic; }

struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = static_cast<Proxy*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
        auto* b = static_cast<Proxy*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
        if (!a || !b || a->object == b->object) return false;
        if (a->body && a->body == b->body) return false;
        if (!Layers::collides(a->object->layer(), b->object->layer())) return false;
        // A body whose colliders are all triggers takes part only through them.
        if ((!a->collider && a->body->children.empty()) || (!b->collider && b->body->children.empty())) return false;
        bool triggerA = a->collider && a->collider->trigger;
        bool triggerB = b->collider && b->collider->trigger;
        // Trigger contacts need a body on one side; solid contacts a body that responds.
        if (triggerA || triggerB) return a->body || b->body;
        return isDynamic(*a) || isDynamic(*b);
    }
};

struct QueryFilter {
    LayerMask mask;
    bool triggers;

    bool acceptsObject(const btCollisionObject* o) const {
        auto* p = static_cast<Proxy*>(o->getUserPointer());
        if (!p) return false;
        int layer = p->object->layer();
        if (!((mask >> layer) & 1u)) return false;
        return !leaving(*p->object);
    }
    bool acceptsCollider(const ColliderState* c) const {
        return c && c->owner && !c->owner->isDestroyed() && (triggers || !c->owner->isTrigger);
    }
};

void addUnique(std::vector<ColliderState*>& list, ColliderState* c) {
    if (std::find(list.begin(), list.end(), c) == list.end()) list.push_back(c);
}

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self;
    QueryFilter filter;
    std::vector<ColliderState*> found;

    OverlapCallback(const btCollisionObject* s, QueryFilter f) : self(s), filter(f) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.acceptsObject(static_cast<btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() >= kQueryTouch) return 0;
        bool zeroIsSelf = w0->getCollisionObject() == self;
        const btCollisionObject* other = zeroIsSelf ? w1->getCollisionObject() : w0->getCollisionObject();
        ColliderState* c = colliderOf(other, zeroIsSelf ? index1 : index0);
        if (filter.acceptsCollider(c)) addUnique(found, c);
        return 0;
    }
};

struct RayCallback : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    ColliderState* best = nullptr;
    btVector3 normal;

    explicit RayCallback(QueryFilter f) : filter(f) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.acceptsObject(static_cast<btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderState* c = colliderOf(r.m_collisionObject, child);
        // Bullet's ray test already leaves out a shape the ray starts in.
        if (!filter.acceptsCollider(c)) return m_closestHitFraction;
        bool nearer = r.m_hitFraction < m_closestHitFraction ||
                      (r.m_hitFraction == m_closestHitFraction && best && c->serial < best->serial);
        if (!nearer && best) return m_closestHitFraction;
        best = c;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

std::unique_ptr<btCollisionShape> makeShape(const ShapeDesc& d, Vec3 scale, btQuaternion& turn, Collider& owner) {
    constexpr float kSmallest = 1e-4f;
    turn = btQuaternion::getIdentity();
    auto positive = [&](float v, const char* what) {
        if (v > 0) return v;
        logError(owner.type().name, " on '", owner.object().path(), "': ", what, " must be above 0, not ", v);
        return kSmallest;
    };
    switch (d.kind) {
        case ShapeKind::Box: {
            Vec3 h = absScale(Vec3::scale(d.size, scale) * 0.5f);
            h = {std::max(h.x, kSmallest), std::max(h.y, kSmallest), std::max(h.z, kSmallest)};
            auto box = std::make_unique<btBoxShape>(bt(h));
            // The margin lies inside the box; thin boxes need a thinner one.
            box->setMargin(std::min(0.04f, 0.5f * std::min({h.x, h.y, h.z})));
            return box;
        }
        case ShapeKind::Sphere:
            return std::make_unique<btSphereShape>(positive(d.radius, "radius") * std::max({scale.x, scale.y, scale.z}));
        case ShapeKind::Capsule: {
            int a = std::clamp(d.axis, 0, 2);
            float s[3] = {scale.x, scale.y, scale.z};
            float r = positive(d.radius, "radius") * std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
            float straight = d.height * s[a] - 2 * r;
            if (straight <= 0) return std::make_unique<btSphereShape>(r);
            btVector3 axis(a == 0, a == 1, a == 2);
            turn = shortestArcQuat(btVector3(0, 1, 0), axis);
            return std::make_unique<btCapsuleShape>(r, straight);
        }
    }
    return nullptr;
}

}  // namespace

struct Physics::Impl {
    World& world;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dyn{&dispatcher, &broadphase, &solver, &config};
    PairFilter pairFilter;
    std::unordered_set<ColliderState*> colliderStates;
    std::unordered_set<BodyState*> bodyStates;
    std::vector<BodyState*> bodies;          // in the world, in the order they joined
    std::vector<ColliderState*> colliders;   // placed, in the order they joined
    uint64_t syncedWrites = ~uint64_t(0);
    // Trigger pairs overlapping after the last step, by serial (lower first).
    std::vector<std::pair<ColliderState*, ColliderState*>> touching;

    explicit Impl(World& w) : world(w) {
        dyn.getPairCache()->setOverlapFilterCallback(&pairFilter);
        dyn.setGravity(btVector3(0, -9.81f, 0));
        // Static objects are refreshed by hand when their objects move.
        dyn.setForceUpdateAllAabbs(false);
    }

    ~Impl() {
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

    // Bodies -----------------------------------------------------------------

    static BodyState* activeBodyOn(const SceneObject& o) {
        for (PhysicsBody* b : o.getAll<PhysicsBody>())
            if (b->state_ && b->state_->inWorld) return b->state_;
        return nullptr;
    }

    // The body a collider belongs to: on its own object, else on the nearest ancestor.
    static BodyState* bodyFor(const SceneObject& o) {
        for (const SceneObject* p = &o; p; p = p->parent())
            if (BodyState* b = activeBodyOn(*p)) return b;
        return nullptr;
    }

    BodyState& bodyState(PhysicsBody& b) {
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
        s->rb->setUserPointer(static_cast<Proxy*>(s));
        s->rb->setLinearVelocity(bt(b.velocity_));
        s->rb->setAngularVelocity(bt(b.angularVelocity_));
        b.state_ = s;
        return *s;
    }

    void placeBodyFromObject(BodyState& b) {
        b.lastPos = b.object->position();
        b.lastRot = b.object->rotation();
        btTransform t = bt(b.lastPos, b.lastRot);
        b.rb->setWorldTransform(t);
        b.rb->setInterpolationWorldTransform(t);
        if (b.inWorld) dyn.updateSingleAabb(b.rb.get());
    }

    // Shape, mass and flags from the component's fields; the body leaves the world
    // while Bullet is told, as it asks for static, kinematic and mass changes.
    void configureBody(BodyState& b) {
        PhysicsBody& p = *b.owner;
        bool was = b.inWorld;
        if (was) dyn.removeRigidBody(b.rb.get());
        b.compound = std::make_unique<btCompoundShape>(false, int(b.children.size()));
        for (ColliderState* c : b.children) b.compound->addChildShape(c->local, c->shape.get());
        b.rb->setCollisionShape(b.compound.get());
        b.kinematic = p.isKinematic;
        b.gravity = p.useGravity;
        b.fx = p.freezeRotationX;
        b.fy = p.freezeRotationY;
        b.fz = p.freezeRotationZ;
        b.layer = b.object->layer();
        float mass = p.mass;
        if (!(mass > 0)) {
            if (b.mass != mass)
                logError("PhysicsBody on '", b.object->path(), "': mass must be above 0, not ", mass, "; using 1");
            mass = 1;
        }
        b.mass = p.mass;
        int flags = b.rb->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        if (b.kinematic) {
            b.rb->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
            b.rb->setMassProps(0, btVector3(0, 0, 0));
        } else {
            b.rb->setCollisionFlags(flags);
            btVector3 inertia(0, 0, 0);
            if (!b.children.empty()) b.compound->calculateLocalInertia(mass, inertia);
            else inertia = btVector3(1, 1, 1) * (0.4f * mass * 0.25f);  // a small ball
            b.rb->setMassProps(mass, inertia);
        }
        b.rb->setAngularFactor(btVector3(b.fx ? 0 : 1, b.fy ? 0 : 1, b.fz ? 0 : 1));
        b.rb->setDamping(0, 0);
        b.rb->setFriction(b.children.empty() ? 0 : b.children.front()->friction);
        b.rb->setRestitution(0);
        if (b.gravity) b.rb->setFlags(b.rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        else {
            b.rb->setFlags(b.rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            b.rb->setGravity(btVector3(0, 0, 0));
        }
        b.rb->updateInertiaTensor();
        if (was) addBodyToWorld(b);
    }

    void addBodyToWorld(BodyState& b) {
        dyn.addRigidBody(b.rb.get());
        b.rb->forceActivationState(DISABLE_DEACTIVATION);
        b.inWorld = true;
    }

    void enableBody(PhysicsBody& p) {
        BodyState& b = bodyState(p);
        if (b.inWorld) return;
        placeBodyFromObject(b);
        configureBody(b);
        addBodyToWorld(b);
        bodies.push_back(&b);
        replaceCollidersOf(*b.object);
    }

    void disableBody(PhysicsBody& p) {
        BodyState* b = p.state_;
        if (!b || !b->inWorld) return;
        p.velocity_ = vec(b->rb->getLinearVelocity());
        p.angularVelocity_ = vec(b->rb->getAngularVelocity());
        dyn.removeRigidBody(b->rb.get());
        b->inWorld = false;
        std::erase(bodies, b);
        // Also those moved out from under it since the last step.
        for (ColliderState* c : std::vector<ColliderState*>(colliders))
            if (c->body == b) place(*c);
    }

    void releaseBody(PhysicsBody& p) {
        disableBody(p);
        if (BodyState* b = p.state_) {
            for (ColliderState* c : std::vector<ColliderState*>(b->children)) unplace(*c);
            bodyStates.erase(b);
            delete b;
            p.state_ = nullptr;
        }
    }

    // Colliders --------------------------------------------------------------

    ColliderState& colliderState(Collider& c) {
        if (c.state_) return *c.state_;
        auto* s = new ColliderState;
        colliderStates.insert(s);
        s->object = &c.object();
        s->collider = nullptr;
        s->owner = &c;
        s->serial = c.serial_;
        c.state_ = s;
        return *s;
    }

    bool shapeChanged(const ColliderState& s) const {
        const Collider& c = *s.owner;
        return !(s.desc == c.shape()) || !(s.center == c.center) || !(s.scale == absScale(s.object->lossyScale())) ||
               s.trigger != c.isTrigger || s.friction != c.friction;
    }

    void buildShape(ColliderState& s) {
        Collider& c = *s.owner;
        s.desc = c.shape();
        s.center = c.center;
        s.scale = absScale(s.object->lossyScale());
        s.trigger = c.isTrigger;
        s.friction = c.friction;
        btQuaternion turn;
        s.shape = makeShape(s.desc, s.scale, turn, c);
        s.local = btTransform(turn, bt(Vec3::scale(s.center, s.scale)));
    }

    void unplace(ColliderState& s) {
        switch (s.place) {
            case ColliderState::Place::None: return;
            case ColliderState::Place::Standalone:
                dyn.removeCollisionObject(s.standalone.get());
                break;
            case ColliderState::Place::InBody: {
                BodyState* b = s.body;
                std::erase(b->children, &s);
                configureBody(*b);
                break;
            }
        }
        s.place = ColliderState::Place::None;
        s.body = nullptr;
        s.collider = nullptr;
        std::erase(colliders, &s);
        std::erase_if(touching, [&](const auto& p) { return p.first == &s || p.second == &s; });
    }

    void placeStandalone(ColliderState& s) {
        s.lastPos = s.object->position();
        s.lastRot = s.object->rotation();
        s.standalone->setWorldTransform(bt(s.lastPos, s.lastRot) * s.local);
    }

    // Puts the collider where its flags and its object's body say it belongs.
    void place(ColliderState& s) {
        unplace(s);
        if (!s.wanted) return;
        buildShape(s);
        s.layer = s.object->layer();
        BodyState* body = bodyFor(*s.object);
        // Solid colliders on the body's own object make up its shape; the rest ride along.
        if (body && body->object == s.object && !s.trigger) {
            s.place = ColliderState::Place::InBody;
            s.body = body;
            auto& kids = body->children;
            kids.insert(std::upper_bound(kids.begin(), kids.end(), &s,
                                         [](const ColliderState* a, const ColliderState* b) { return a->serial < b->serial; }),
                        &s);
            configureBody(*body);
        } else {
            s.place = ColliderState::Place::Standalone;
            s.body = body;
            s.collider = &s;
            s.standalone = std::make_unique<btCollisionObject>();
            s.standalone->setCollisionShape(s.shape.get());
            s.standalone->setUserPointer(static_cast<Proxy*>(&s));
            s.standalone->setFriction(s.friction);
            s.standalone->setRestitution(0);
            int flags = btCollisionObject::CF_STATIC_OBJECT;
            if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            s.standalone->setCollisionFlags(flags);
            // A collider that follows a body is checked every step; a static one only when touched.
            s.standalone->forceActivationState(body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
            placeStandalone(s);
            dyn.addCollisionObject(s.standalone.get(), btBroadphaseProxy::StaticFilter,
                                   btBroadphaseProxy::AllFilter);
        }
        colliders.push_back(&s);
    }

    void replaceCollidersOf(SceneObject& o) {
        for (Collider* c : o.getAllInChildren<Collider>(true))
            if (c->state_ && c->state_->wanted) place(*c->state_);
    }

    void enableCollider(Collider& c) {
        ColliderState& s = colliderState(c);
        s.wanted = true;
        place(s);
    }

    void disableCollider(Collider& c) {
        if (!c.state_) return;
        c.state_->wanted = false;
        unplace(*c.state_);
    }

    void releaseCollider(Collider& c) {
        if (!c.state_) return;
        disableCollider(c);
        colliderStates.erase(c.state_);
        delete c.state_;
        c.state_ = nullptr;
    }

    // Stepping ---------------------------------------------------------------

    // Brings Bullet up to date with the scene: objects moved by code are teleported.
    void syncPlacements() {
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

    // Field and layer changes made since the last step.
    void syncSettings() {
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

    void step(float dt) {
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

    void dispatchTriggers() {
        std::vector<std::pair<ColliderState*, ColliderState*>> now;
        int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const btCollisionObject* a = m->getBody0();
            const btCollisionObject* b = m->getBody1();
            if (a->hasContactResponse() && b->hasContactResponse()) continue;
            for (int j = 0; j < m->getNumContacts(); ++j) {
                const btManifoldPoint& pt = m->getContactPoint(j);
                if (pt.getDistance() >= 0) continue;
                ColliderState* ca = colliderOf(a, pt.m_index0);
                ColliderState* cb = colliderOf(b, pt.m_index1);
                if (!ca || !cb || (!ca->trigger && !cb->trigger)) continue;
                if (cb->serial < ca->serial) std::swap(ca, cb);
                now.emplace_back(ca, cb);
            }
        }
        auto bySerial = [](const auto& x, const auto& y) {
            return std::pair(x.first->serial, x.second->serial) < std::pair(y.first->serial, y.second->serial);
        };
        std::sort(now.begin(), now.end(), bySerial);
        now.erase(std::unique(now.begin(), now.end()), now.end());

        std::vector<std::pair<Ref<Collider>, Ref<Collider>>> entered;
        for (const auto& p : now)
            if (!std::binary_search(touching.begin(), touching.end(), p, bySerial)) {
                // The trigger's object hears first.
                bool firstIsTrigger = p.first->trigger;
                entered.emplace_back(firstIsTrigger ? p.first->owner : p.second->owner,
                                     firstIsTrigger ? p.second->owner : p.first->owner);
            }
        touching = std::move(now);

        for (auto& [t, o] : entered) {
            if (!stillTouching(t, o)) continue;
            tell(t->object(), *o);
            if (!stillTouching(t, o)) continue;
            tell(o->object(), *t);
        }
    }

    bool stillTouching(const Ref<Collider>& a, const Ref<Collider>& b) const {
        if (!a || !b || !a->state_ || !b->state_) return false;
        if (a->state_->place == ColliderState::Place::None || b->state_->place == ColliderState::Place::None) return false;
        return !leaving(a->object()) && !leaving(b->object()) && !a->isDestroyed() && !b->isDestroyed();
    }

    static void tell(SceneObject& object, Collider& other) {
        ObjectRef self(&object);
        Ref<Collider> otherRef(&other);
        for (const Ref<Component>& r : object.componentRefs()) {
            Component* c = r.get();
            if (!c || c->isDestroyed() || !c->isActiveAndEnabled()) continue;
            c->onTriggerEnter(other);
            if (!self || !otherRef) return;
        }
    }

    // Queries ----------------------------------------------------------------

    std::vector<Collider*> overlap(btCollisionShape& shape, const btTransform& where, QueryFilter filter) {
        syncPlacements();
        btCollisionObject probe;
        probe.setCollisionShape(&shape);
        probe.setWorldTransform(where);
        OverlapCallback cb(&probe, filter);
        dyn.contactTest(&probe, cb);
        std::sort(cb.found.begin(), cb.found.end(),
                  [](const ColliderState* a, const ColliderState* b) { return a->serial < b->serial; });
        std::vector<Collider*> out;
        out.reserve(cb.found.size());
        for (ColliderState* c : cb.found) out.push_back(c->owner);
        return out;
    }
};

Physics::Physics(World& world) : impl_(std::make_unique<Impl>(world)) {
    world.addHook(Phase::PhysicsStep, [this] { impl_->step(impl_->world.time().fixedDeltaTime); }, this);
    world.addHook(Phase::Triggers, [this] { impl_->dispatchTriggers(); }, this);
}

Physics::~Physics() { impl_->world.removeHooks(this); }

Physics& Physics::of(World& world) {
    if (Physics* p = world.service<Physics>()) return *p;
    return world.setService(std::make_unique<Physics>(world));
}

Physics* Physics::find(const World& world) { return world.service<Physics>(); }

Vec3 Physics::gravity() const { return vec(impl_->dyn.getGravity()); }
void Physics::setGravity(Vec3 g) { impl_->dyn.setGravity(bt(g)); }

std::vector<Collider*> Physics::overlapBox(Vec3 center, Vec3 halfExtents, Quat rotation, LayerMask mask,
                                           QueryTriggers triggers) {
    if (!queryInputOk("box", {center, halfExtents}, 0) || !finite(rotation)) return {};
    Vec3 h{std::max(std::fabs(halfExtents.x), 1e-4f), std::max(std::fabs(halfExtents.y), 1e-4f),
           std::max(std::fabs(halfExtents.z), 1e-4f)};
    btBoxShape box(bt(h));
    box.setMargin(std::min(0.04f, 0.5f * std::min({h.x, h.y, h.z})));
    return impl_->overlap(box, bt(center, rotation), {mask, triggers == QueryTriggers::Include});
}

std::vector<Collider*> Physics::overlapSphere(Vec3 center, float radius, LayerMask mask, QueryTriggers triggers) {
    if (!queryInputOk("sphere", {center}, radius)) return {};
    btSphereShape sphere(std::max(radius, 1e-4f));
    return impl_->overlap(sphere, bt(center, Quat::identity()), {mask, triggers == QueryTriggers::Include});
}

std::vector<Collider*> Physics::overlapCapsule(Vec3 a, Vec3 b, float radius, LayerMask mask, QueryTriggers triggers) {
    if (!queryInputOk("capsule", {a, b}, radius)) return {};
    float r = std::max(radius, 1e-4f);
    Vec3 d = b - a;
    float len = d.length();
    QueryFilter filter{mask, triggers == QueryTriggers::Include};
    if (len < 1e-5f) {
        btSphereShape sphere(r);
        return impl_->overlap(sphere, bt(a, Quat::identity()), filter);
    }
    btCapsuleShape capsule(r, len);
    btVector3 up(0, 1, 0), axis = bt(d / len);
    btQuaternion turn = shortestArcQuat(up, axis);
    return impl_->overlap(capsule, btTransform(turn, bt((a + b) * 0.5f)), filter);
}

std::optional<RayHit> Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                       QueryTriggers triggers) {
    // An endless ray is fine; it is cut at the longest one Bullet is given.
    if (!queryInputOk("ray", {origin, direction}, std::isnan(maxDistance) ? maxDistance : 0)) return std::nullopt;
    Vec3 dir = direction.normalized();
    if (dir == Vec3::zero() || !(maxDistance > 0)) return std::nullopt;
    float length = std::min(maxDistance, kLongestRay);
    impl_->syncPlacements();
    btVector3 from = bt(origin), to = bt(origin + dir * length);
    RayCallback cb({mask, triggers == QueryTriggers::Include});
    impl_->dyn.rayTest(from, to, cb);
    if (!cb.best) return std::nullopt;
    RayHit hit;
    hit.distance = cb.m_closestHitFraction * length;
    hit.point = origin + dir * hit.distance;
    hit.normal = vec(cb.normal.normalized());
    hit.collider = cb.best->owner;
    return hit;
}

// Component hooks ------------------------------------------------------------

void Collider::awake() { Physics::of(world()); }
void Collider::onEnable() { Physics::of(world()).impl_->enableCollider(*this); }
void Collider::onDisable() {
    if (Physics* p = Physics::find(world())) p->impl_->disableCollider(*this);
}
void Collider::onDestroy() {
    if (Physics* p = Physics::find(world())) p->impl_->releaseCollider(*this);
}

void Collider::setTrigger(bool trigger) {
    if (isTrigger == trigger) return;
    isTrigger = trigger;
    if (state_ && state_->wanted)
        if (Physics* p = Physics::find(world())) p->impl_->place(*state_);
}

void PhysicsBody::awake() { Physics::of(world()); }
void PhysicsBody::onEnable() { Physics::of(world()).impl_->enableBody(*this); }
void PhysicsBody::onDisable() {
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

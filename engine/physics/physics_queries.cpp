/*
 * Answers overlap, check and ray queries against the physics world. Public calls refuse non-finite
 * input, then hand a temporary shape or a ray to Impl with a filter. The overlaps that return a
 * list go through Bullet's contact test; the checks and the overlapBox that fills a caller's list
 * go through probe. Lists are sorted by serial, since Bullet finds colliders in no useful order.
 */
#include "engine/physics/physics.h"

#include <algorithm>
#include <optional>

#include "engine/core/log.h"
#include "engine/physics/detail/bullet_convert.h"
#include "engine/physics/detail/physics_impl.h"

namespace sb {

namespace {

// The longest ray traced; longer ones are cut (world units).
constexpr float kLongestRay = 1e5f;

// A query at a non-finite place would answer at random: refuse it with a line.
bool queryInputOk(const char* what, std::initializer_list<Vec3> points, float size) {
    // One bad point is enough to refuse the query. Callers whose sizes are all among the points
    // pass 0 as the size.
    bool ok = std::isfinite(size);
    for (Vec3 p : points) ok = ok && finite(p);
    if (!ok) logError("physics ", what, " query with a non-finite point or size: nothing found");
    return ok;
}

// A box query's shape: sizes kept above 0, and a margin inside the box that fits it.
btBoxShape queryBox(Vec3 halfExtents) {
    // A negative half extent counts as its positive size: (-1, 0, 2) becomes (1, 0.0001, 2).
    Vec3 h{std::max(std::fabs(halfExtents.x), 1e-4f), std::max(std::fabs(halfExtents.y), 1e-4f),
           std::max(std::fabs(halfExtents.z), 1e-4f)};
    btBoxShape box(bt(h));
    // Half extents (0.02, 1, 1) get a margin of 0.01, (1, 1, 1) the full 0.04.
    box.setMargin(std::min(0.04f, 0.5f * std::min({h.x, h.y, h.z})));
    return box;
}

// A capsule query's shape and placement; one with its ends together is a sphere.
struct CapsuleQuery {
    std::optional<btSphereShape> sphere;
    std::optional<btCapsuleShape> capsule;
    btTransform where;

    CapsuleQuery(Vec3 a, Vec3 b, float radius) {
        float r = std::max(radius, 1e-4f);
        Vec3 d = b - a;
        float len = d.length();
        // Dividing by a length this close to 0 would give no usable direction.
        if (len < 1e-5f) {
            sphere.emplace(r);
            where = bt(a, Quat::identity());
        } else {
            // Bullet's length runs between the end centres, so no radius is taken off: ends (0, 0,
            // 0) and (0, 2, 0) with radius 0.5 give length 2, centre (0, 1, 0) and 3 from tip to
            // tip.
            capsule.emplace(r, len);
            where = btTransform(shortestArcQuat(btVector3(0, 1, 0), bt(d / len)), bt((a + b) * 0.5f));
        }
    }
    // The reference points into this object, which must outlive its use.
    btCollisionShape& shape() { return sphere ? static_cast<btCollisionShape&>(*sphere) : *capsule; }
};

void addUnique(std::vector<ColliderState*>& list, ColliderState* c) {
    if (std::find(list.begin(), list.end(), c) == list.end()) list.push_back(c);
}

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self;
    QueryFilter filter;
    std::vector<ColliderState*> found;

    OverlapCallback(const btCollisionObject* s, QueryFilter f) : self(s), filter(f) {}

    // Replaces Bullet's own group and mask test, so the filter alone decides, before any contact
    // is worked out. Triggers are left to acceptsCollider, as one Bullet object may carry several
    // colliders.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.acceptsObject(static_cast<btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet can also report points that are near but apart; those at kQueryTouch or beyond do
        // not count.
        if (cp.getDistance() >= kQueryTouch) return 0;
        // Bullet may pass the probe as either side; the index on the other side picks the collider
        // within its object.
        bool zeroIsSelf = w0->getCollisionObject() == self;
        const btCollisionObject* other = zeroIsSelf ? w1->getCollisionObject() : w0->getCollisionObject();
        ColliderState* c = colliderOf(other, zeroIsSelf ? index1 : index0);
        if (filter.acceptsCollider(c)) addUnique(found, c);
        return 0;
    }
};

}  // namespace

std::vector<Collider*> Physics::Impl::overlap(btCollisionShape& shape, const btTransform& where, QueryFilter filter) {
    // Moves made since the last step reach Bullet first, so the query sees objects where they are
    // now.
    syncChanges();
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

std::vector<Collider*> Physics::overlapBox(Vec3 center, Vec3 halfExtents, Quat rotation, LayerMask mask,
                                           QueryTriggers triggers) {
    if (!queryInputOk("box", {center, halfExtents}, 0) || !finite(rotation)) return {};
    btBoxShape box = queryBox(halfExtents);
    return impl_->overlap(box, bt(center, rotation), {mask, triggers == QueryTriggers::Include});
}

std::vector<Collider*> Physics::overlapSphere(Vec3 center, float radius, LayerMask mask, QueryTriggers triggers) {
    if (!queryInputOk("sphere", {center}, radius)) return {};
    btSphereShape sphere(std::max(radius, 1e-4f));
    return impl_->overlap(sphere, bt(center, Quat::identity()), {mask, triggers == QueryTriggers::Include});
}

std::vector<Collider*> Physics::overlapCapsule(Vec3 a, Vec3 b, float radius, LayerMask mask, QueryTriggers triggers) {
    if (!queryInputOk("capsule", {a, b}, radius)) return {};
    CapsuleQuery q(a, b, radius);
    return impl_->overlap(q.shape(), q.where, {mask, triggers == QueryTriggers::Include});
}

bool Physics::checkSphere(Vec3 center, float radius, LayerMask mask, QueryTriggers triggers) {
    if (!queryInputOk("sphere", {center}, radius)) return false;
    btSphereShape sphere(std::max(radius, 1e-4f));
    // The last argument asks probe to stop at the first find; overlapBox passes false to get them
    // all.
    return impl_->probe(coreOf(sphere, bt(center, Quat::identity())), {mask, triggers == QueryTriggers::Include}, true);
}

bool Physics::checkCapsule(Vec3 a, Vec3 b, float radius, LayerMask mask, QueryTriggers triggers) {
    if (!queryInputOk("capsule", {a, b}, radius)) return false;
    CapsuleQuery query(a, b, radius);
    CoreShape q = coreOf(query.shape(), query.where);
    if (query.capsule) {
        q.a = bt(a);  // the ends as given, not as turned back from the middle
        q.b = bt(b);
    }
    return impl_->probe(q, {mask, triggers == QueryTriggers::Include}, true);
}

void Physics::overlapBox(std::vector<Collider*>& out, Vec3 center, Vec3 halfExtents, Quat rotation, LayerMask mask,
                         QueryTriggers triggers) {
    // Cleared before the input test, so refused input also leaves an empty list and not the
    // previous answer.
    out.clear();
    if (!queryInputOk("box", {center, halfExtents}, 0) || !finite(rotation)) return;
    btBoxShape box = queryBox(halfExtents);
    if (!impl_->probe(coreOf(box, bt(center, rotation)), {mask, triggers == QueryTriggers::Include}, false)) return;
    auto& found = impl_->probeFound;
    std::sort(found.begin(), found.end(), [](const ColliderState* x, const ColliderState* y) { return x->serial < y->serial; });
    for (ColliderState* c : found) out.push_back(c->owner);
}

std::optional<RayHit> Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                       QueryTriggers triggers) {
    // An endless ray is fine; it is cut at the longest one traced.
    if (!queryInputOk("ray", {origin, direction}, std::isnan(maxDistance) ? maxDistance : 0)) return std::nullopt;
    // The direction may have any length above 0; at unit length the distances along it are world
    // units.
    Vec3 dir = direction.normalized();
    if (dir == Vec3::zero() || !(maxDistance > 0)) return std::nullopt;
    // An infinite maxDistance passes the tests above and becomes 1e5 here.
    float length = std::min(maxDistance, kLongestRay);
    btScalar distance;
    btVector3 normal;
    ColliderState* c = impl_->castRay(bt(origin), bt(dir), length, {mask, triggers == QueryTriggers::Include}, distance, normal);
    // distance and normal start unset, so they are read only once a collider was hit.
    if (!c) return std::nullopt;
    RayHit hit;
    hit.distance = distance;
    // From (0, 2, 0) along (0, -3, 0), a hit at distance 1.5 lies at (0, 0.5, 0).
    hit.point = origin + dir * hit.distance;
    hit.normal = vec(normal.normalized());
    hit.collider = c->owner;
    return hit;
}

}  // namespace sb

/*
 * Finds the contact between a capsule and a box. CreateFunc builds the algorithm in the
 * dispatcher's memory, the constructor takes the shared manifold or gets its own, and
 * processCollision reduces both shapes to cores with margins. Cores that are apart are solved
 * directly, the others go to Bullet's solver; both paths report through the same result object.
 * The destructor gives back only a manifold obtained here.
 */
#include "engine/physics/detail/capsule_box_algorithm.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <cmath>
#include <new>

#include "engine/physics/detail/core_shape.h"

namespace sb {

CapsuleBoxAlgorithm::CapsuleBoxAlgorithm(btPersistentManifold* shared, const btCollisionAlgorithmConstructionInfo& ci,
                                         const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                         bool boxFirst)
    : btActivatingCollisionAlgorithm(ci, body0, body1), manifold_(shared), boxFirst_(boxFirst) {
    // When the dispatcher rules the pair out, manifold_ stays null and processCollision does
    // nothing.
    if (!manifold_ && m_dispatcher->needsCollision(body0->getCollisionObject(), body1->getCollisionObject())) {
        manifold_ = m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
        ownManifold_ = true;
    }
}

CapsuleBoxAlgorithm::~CapsuleBoxAlgorithm() {
    if (ownManifold_ && manifold_) m_dispatcher->releaseManifold(manifold_);
}

void CapsuleBoxAlgorithm::processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                           const btDispatcherInfo&, btManifoldResult* result) {
    if (!manifold_) return;
    // Must come before any contact is added, since the result writes into this manifold.
    result->setPersistentManifold(manifold_);
    const btCollisionObjectWrapper* capsuleWrap = boxFirst_ ? body1 : body0;
    const btCollisionObjectWrapper* boxWrap = boxFirst_ ? body0 : body1;
    CoreShape capsule = coreOf(*capsuleWrap->getCollisionShape(), capsuleWrap->getWorldTransform());
    CoreShape box = coreOf(*boxWrap->getCollisionShape(), boxWrap->getWorldTransform());

    // In the box's own space the core is axis-aligned around the origin, which makes the clamp
    // below enough to find the nearest point.
    btVector3 p = box.at.invXform(capsule.a), d = box.at.invXform(capsule.b) - p;
    btScalar t;
    btScalar d2 = segmentBoxDistance2(p, d, box.half, t);
    // A squared distance, so cores within about 1e-5 go to the other branch: dividing by so small
    // a distance gives no reliable normal.
    if (d2 > 1e-10f) {
        // Nearest points of the two cores, grown by the margins: as Bullet's distance
        // routine answers for cores apart.
        btVector3 onSegment = p + d * t, onBox = onSegment;
        // The two calls clamp each axis to the core: with half 1, x = 3 becomes 1 and x = -3
        // becomes -1.
        onBox.setMax(-box.half);
        onBox.setMin(box.half);
        btScalar dist = std::sqrt(d2);
        btVector3 n = box.at.getBasis() * ((onSegment - onBox) / dist);  // from the box to the capsule
        // Negative when the surfaces overlap: distance 0.5 with margins 0.5 and 0.04 gives -0.04.
        // Small gaps below the threshold are reported too, as Bullet keeps such contacts.
        btScalar depth = dist - capsule.margin - box.margin;
        btVector3 boxPoint = box.at(onBox) + n * box.margin;
        if (depth < manifold_->getContactBreakingThreshold()) {
            // Bullet wants the normal pointing from the second body to the first and the point on
            // the second. With the box first the normal flips, and moving by depth along n lands
            // on the capsule's surface.
            if (boxFirst_) result->addContactPoint(-n, boxPoint + n * depth, depth);
            else result->addContactPoint(n, boxPoint, depth);
        }
    } else {
        // The segment reaches into the core: Bullet's routine finds the way out.
        auto* a = static_cast<const btConvexShape*>(body0->getCollisionShape());
        auto* b = static_cast<const btConvexShape*>(body1->getCollisionShape());
        btVoronoiSimplexSolver simplex;
        btGjkEpaPenetrationDepthSolver depth;
        btGjkPairDetector gjk(a, b, &simplex, &depth);
        btGjkPairDetector::ClosestPointInput in;
        // Beyond both margins plus the breaking threshold no contact would be kept, so the search
        // may stop there.
        btScalar reach = a->getMargin() + b->getMargin() + manifold_->getContactBreakingThreshold();
        in.m_maximumDistanceSquared = reach * reach;
        in.m_transformA = body0->getWorldTransform();
        in.m_transformB = body1->getWorldTransform();
        gjk.getClosestPoints(in, *result, nullptr);
    }
    // Drops points that have drifted apart; a shared manifold is left to its owner.
    if (ownManifold_) result->refreshContactPoints();
}

btCollisionAlgorithm* CapsuleBoxAlgorithm::CreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                                                const btCollisionObjectWrapper* body0,
                                                                                const btCollisionObjectWrapper* body1) {
    void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxAlgorithm));
    // Bullet sets m_swapped on the instance registered for (box, capsule), so it serves as
    // boxFirst.
    return new (mem) CapsuleBoxAlgorithm(ci.m_manifold, ci, body0, body1, m_swapped);
}

}  // namespace sb

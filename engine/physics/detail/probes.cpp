// The fast probes: candidates from the broadphase's two trees, walked with a kept stack,
// then exact tests between cores; nothing allocated once the scratch lists have grown.
#include <algorithm>
#include <cmath>

#include "engine/physics/detail/physics_impl.h"

namespace sb {

namespace {

// Calls `leaf` for each object in the broadphase whose tree box passes `enter`, until
// `leaf` answers true.
template <class Enter, class Leaf>
bool walk(btDbvtBroadphase& bp, std::vector<const btDbvtNode*>& stack, const Enter& enter, const Leaf& leaf) {
    for (btDbvt& tree : bp.m_sets) {
        if (!tree.m_root) continue;
        // A walk that stopped early leaves nodes behind. The stack is shared between walks, so
        // `leaf` must not start another on it.
        stack.clear();
        stack.push_back(tree.m_root);
        while (!stack.empty()) {
            const btDbvtNode* n = stack.back();
            stack.pop_back();
            // Asked when a node is taken off, not when it is pushed, so a limit that `leaf` has
            // tightened meanwhile also prunes nodes already waiting.
            if (!enter(n->volume)) continue;
            if (n->isinternal()) {
                stack.push_back(n->childs[0]);
                stack.push_back(n->childs[1]);
            } else if (leaf(static_cast<const btCollisionObject*>(static_cast<btBroadphaseProxy*>(n->data)->m_clientObject))) {
                return true;
            }
        }
    }
    return false;
}

// Each shape of a Bullet object: a body's compound children by index, or its own shape.
template <class Each>
bool eachShape(const btCollisionObject* o, const Each& each) {
    const btCollisionShape* s = o->getCollisionShape();
    // Index -1 marks a shape that is not a compound's child; colliderOf then answers with the
    // standalone collider or the body's only one.
    if (!s->isCompound()) return each(*s, o->getWorldTransform(), -1);
    auto* compound = static_cast<const btCompoundShape*>(s);
    for (int i = 0; i < compound->getNumChildShapes(); ++i)
        if (each(*compound->getChildShape(i), o->getWorldTransform() * compound->getChildTransform(i), i)) return true;
    return false;
}

bool rayMeetsBox(const btVector3& from, const btVector3& dir, btScalar reach, const btDbvtVolume& v) {
    // Starting at 0 lets a box around the ray's start pass, and ignores boxes behind it.
    btScalar lo = 0, hi = reach;
    for (int i = 0; i < 3; ++i) {
        btScalar mn = v.Mins()[i], mx = v.Maxs()[i];
        if (std::fabs(dir[i]) < 1e-12f) {
            if (from[i] < mn || from[i] > mx) return false;
            continue;
        }
        btScalar t1 = (mn - from[i]) / dir[i], t2 = (mx - from[i]) / dir[i];
        if (t1 > t2) std::swap(t1, t2);
        lo = std::max(lo, t1);
        hi = std::min(hi, t2);
        if (lo > hi) return false;
    }
    return true;
}

}  // namespace

bool Physics::Impl::probe(const CoreShape& q, QueryFilter filter, bool firstOnly) {
    // Pending object changes must reach Bullet before the walk, or the trees would hold old
    // places.
    syncChanges();
    probeFound.clear();
    btVector3 min, max, pad(kQueryTouch, kQueryTouch, kQueryTouch);
    coreBounds(q, min, max);
    // Padded by the same tolerance `touches` allows; otherwise a shape within that gap could be
    // culled before its exact test.
    const btDbvtVolume box = btDbvtVolume::FromMM(min - pad, max + pad);
    walk(broadphase, walkStack, [&](const btDbvtVolume& v) { return Intersect(v, box); },
         [&](const btCollisionObject* o) {
             if (!filter.acceptsObject(o)) return false;
             return eachShape(o, [&](const btCollisionShape& s, const btTransform& at, int child) {
                 ColliderState* c = colliderOf(o, child);
                 // A child index of 0 or more means the shape is part of a body's compound, the
                 // case where two boxes are tested sharp.
                 if (!filter.acceptsCollider(c) || !touches(q, coreOf(s, at), child >= 0)) return false;
                 probeFound.push_back(c);
                 // True ends both the shape loop and the walk; false goes on collecting.
                 return firstOnly;
             });
         });
    return !probeFound.empty();
}

ColliderState* Physics::Impl::castRay(const btVector3& from, const btVector3& dir, btScalar length, QueryFilter filter,
                                      btScalar& distance, btVector3& normal) {
    syncChanges();
    ColliderState* best = nullptr;
    // Shrinks to the nearest hit so far, which tightens both the tree culling and the exact tests
    // that follow.
    btScalar reach = length;
    walk(broadphase, walkStack, [&](const btDbvtVolume& v) { return rayMeetsBox(from, dir, reach, v); },
         [&](const btCollisionObject* o) {
             if (!filter.acceptsObject(o)) return false;
             return eachShape(o, [&](const btCollisionShape& s, const btTransform& at, int child) {
                 ColliderState* c = colliderOf(o, child);
                 btScalar t;
                 btVector3 n;
                 if (!filter.acceptsCollider(c) || !rayEnters(coreOf(s, at), from, dir, reach, t, n)) return false;
                 // The ray's far end is not a hit; at equal distances the older collider wins.
                 bool nearer = best ? t < reach || (t == reach && c->serial < best->serial) : t < reach;
                 if (!nearer) return false;
                 best = c;
                 reach = t;
                 normal = n;
                 // Goes on even after a hit, as the trees are not visited in order of distance.
                 // With length 10, a hit at 6 cuts the reach to 6, and a shape at 8 is then
                 // refused.
                 return false;
             });
         });
    // Without a hit this is the full length, the result is null and `normal` is left as it was.
    distance = reach;
    return best;
}

}  // namespace sb

/*
 * Reduces Bullet shapes to simple cores and answers three questions about them: their world
 * bounds, whether two of them touch, and where a ray first enters one. A core comes from coreOf,
 * then goes to coreBounds, touches or rayEnters, which branch on its kind. Point and segment cores
 * are held in world space, while a box core stays in its own frame, so other geometry is brought
 * into that frame before it is measured. Distances are compared squared against the summed
 * margins, and convex shapes without a closed form here go to Bullet's own GJK and convex cast.
 */
#include "engine/physics/detail/core_shape.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btSubSimplexConvexCast.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <cmath>

namespace sb {

namespace {

using Kind = CoreShape::Kind;

btScalar pointSegmentDist2(const btVector3& p, const btVector3& a, const btVector3& b) {
    btVector3 d = b - a;
    btScalar dd = d.length2();
    // The projection is clamped to the ends, so a point past b measures to b. A segment of no
    // length has dd = 0 and measures to a instead of dividing by zero.
    btScalar t = dd > 0 ? btClamped((p - a).dot(d) / dd, btScalar(0), btScalar(1)) : 0;
    return (a + d * t - p).length2();
}

// Closest points of two segments (after Ericson, Real-Time Collision Detection 5.1.9).
btScalar segmentSegmentDist2(const btVector3& p1, const btVector3& q1, const btVector3& p2, const btVector3& q2) {
    // Compared with squared lengths: a segment this short is handled as a point, which keeps the
    // divisions by a and e below away from zero.
    constexpr btScalar eps = 1e-12f;
    btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    btScalar a = d1.length2(), e = d2.length2(), f = d2.dot(r);
    btScalar s = 0, t = 0;
    if (a <= eps && e <= eps) return r.length2();
    if (a <= eps) {
        t = btClamped(f / e, btScalar(0), btScalar(1));
    } else {
        btScalar c = d1.dot(r);
        if (e <= eps) {
            s = btClamped(-c / a, btScalar(0), btScalar(1));
        } else {
            btScalar b = d1.dot(d2), denom = a * e - b * b;
            // For parallel segments denom is 0 and many pairs are equally near, so s = 0 serves as
            // a start; the clamping of t below still corrects s.
            s = denom > 0 ? btClamped((b * f - c * e) / denom, btScalar(0), btScalar(1)) : 0;
            // The nearest point on the second line for this s. If it falls outside the segment, t
            // is pinned to that end and s is solved again for it, since the old s belonged to the
            // unclamped t.
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = btClamped(-c / a, btScalar(0), btScalar(1));
            } else if (t > 1) {
                t = 1;
                s = btClamped((b - c) / a, btScalar(0), btScalar(1));
            }
        }
    }
    return (p1 + d1 * s - (p2 + d2 * t)).length2();
}

// A point in the box's frame, from the box's centre.
btScalar pointBoxDist2(const btVector3& local, const btVector3& h) {
    btScalar d2 = 0;
    for (int i = 0; i < 3; ++i) {
        // Only the part beyond the face counts, so an axis inside its slab adds nothing and an
        // inner point gives 0. With h = 1 and local = 3 the axis adds 2² = 4.
        btScalar out = std::fabs(local[i]) - h[i];
        if (out > 0) d2 += out * out;
    }
    return d2;
}

btScalar boxDist2(const CoreShape& box, const CoreShape& o) {
    if (o.kind == Kind::Point) return pointBoxDist2(box.at.invXform(o.a), box.half);
    // Anything but a point is read as a segment here, so callers must pass the box first and a
    // point or segment second. The transform is rigid, so distances in the box's frame equal those
    // in the world.
    btVector3 p = box.at.invXform(o.a);
    btScalar t;
    return segmentBoxDistance2(p, box.at.invXform(o.b) - p, box.half, t);
}

// Two sharp boxes overlap or touch: no separating axis among the 15 candidates (after
// Gottschalk's OBB test).
bool sharpBoxesTouch(const CoreShape& p, const CoreShape& c) {
    // The stored half extents exclude the margin; adding it back gives the full box with sharp
    // edges.
    btVector3 ha = p.half + btVector3(p.margin, p.margin, p.margin);
    btVector3 hb = c.half + btVector3(c.margin, c.margin, c.margin);
    const btMatrix3x3& A = p.at.getBasis();
    const btMatrix3x3& B = c.at.getBasis();
    btVector3 t = (c.at.getOrigin() - p.at.getOrigin()) * A;  // in A's frame
    btScalar R[3][3], AR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = A.getColumn(i).dot(B.getColumn(j));
            // The small addition widens both projections, so rounding on a near-zero cross axis
            // cannot pass for a separating axis. It leans towards reporting a touch.
            AR[i][j] = std::fabs(R[i][j]) + 1e-6f;  // parallel edges give a zero cross product
        }
    // The face normals of p come first, then those of c. The comparisons are strict, so boxes that
    // exactly meet count as touching.
    for (int i = 0; i < 3; ++i)
        if (std::fabs(t[i]) > ha[i] + hb[0] * AR[i][0] + hb[1] * AR[i][1] + hb[2] * AR[i][2]) return false;
    for (int j = 0; j < 3; ++j)
        if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) >
            ha[0] * AR[0][j] + ha[1] * AR[1][j] + ha[2] * AR[2][j] + hb[j])
            return false;
    // The nine cross products of an edge of p with an edge of c. The axis is perpendicular to both
    // edges, so only the other two half extents of each box enter its sum.
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            btScalar ra = ha[i1] * AR[i2][j] + ha[i2] * AR[i1][j];
            btScalar rb = hb[j1] * AR[i][j2] + hb[j2] * AR[i][j1];
            if (std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

// Bullet's own distance routine, as its contact test runs it for convex pairs.
bool convexTouch(const CoreShape& p, const CoreShape& c) {
    // The casts below rely on this check. A core without a shape, or with a concave one, touches
    // nothing.
    if (!p.shape || !c.shape || !p.shape->isConvex() || !c.shape->isConvex()) return false;
    auto* a = static_cast<const btConvexShape*>(p.shape);
    auto* b = static_cast<const btConvexShape*>(c.shape);
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver depth;
    btGjkPairDetector gjk(a, b, &simplex, &depth);
    btGjkPairDetector::ClosestPointInput in;
    in.m_transformA = p.at;
    in.m_transformB = c.at;
    // Bullet's detector measures between the cores without margins, so the limit has to include
    // both margins or grown shapes in contact would be dropped as too far apart.
    btScalar reach = a->getMargin() + b->getMargin() + 0.02f;
    in.m_maximumDistanceSquared = reach * reach;
    btPointCollector out;
    gjk.getClosestPoints(in, out, nullptr);
    // The reported distance already has the margins taken off and is negative for overlapping
    // shapes, which therefore pass as well.
    return out.m_hasResult && out.m_distance < kQueryTouch;
}

}  // namespace

// Between the points where the segment crosses a face plane every axis stays below,
// inside or above its slab, so the squared distance is one quadratic there: the least of
// their minima is exact.
btScalar segmentBoxDistance2(const btVector3& p, const btVector3& d, const btVector3& h, btScalar& nearest) {
    nearest = 0;
    // Room for the worst case: two planes on each of three axes, plus the two ends 0 and 1.
    btScalar ts[8];
    int n = 0;
    ts[n++] = 0;
    for (int i = 0; i < 3; ++i) {
        // A segment parallel to these planes never crosses them, and dividing by d[i] would fail.
        if (d[i] == 0) continue;
        for (btScalar plane : {-h[i], h[i]}) {
            btScalar t = (plane - p[i]) / d[i];
            if (!(t > 0 && t < 1)) continue;
            int k = n++;  // kept in order as they come
            // An insertion sort without a bounds check: ts[0] is 0 and each t kept is above 0, so
            // the shift stops there at the latest. Equal crossings only make a piece of no length.
            for (; ts[k - 1] > t; --k) ts[k] = ts[k - 1];
            ts[k] = t;
        }
    }
    ts[n++] = 1;
    btScalar best = BT_LARGE_FLOAT;
    for (int k = 0; k + 1 < n; ++k) {
        // No plane is crossed within a piece, so the side its midpoint lies on holds for the whole
        // piece.
        btScalar lo = ts[k], hi = ts[k + 1], mid = (lo + hi) / 2;
        btScalar qa = 0, qb = 0, qc = 0;  // qa t² + qb t + qc
        for (int i = 0; i < 3; ++i) {
            btScalar x = p[i] + mid * d[i], e;
            if (x > h[i]) e = p[i] - h[i];
            else if (x < -h[i]) e = p[i] + h[i];
            else continue;
            qa += d[i] * d[i];
            qb += 2 * e * d[i];
            qc += e * e;
        }
        // The parabola's lowest point, held within the piece. With qa = 0 the distance is constant
        // there, so lo will do. For h = (1, 1, 1), p = (-3, 2, 0) and d = (6, 0, 0), the crossings
        // are 1/3 and 2/3; the first piece has qa = 36, qb = -24, qc = 5, giving t = 1/3 and a
        // squared distance of 1.
        btScalar t = qa > 0 ? btClamped(-qb / (2 * qa), lo, hi) : lo;
        btScalar d2 = (qa * t + qb) * t + qc;
        // Strict, so among equally near pieces the earliest t is kept.
        if (d2 < best) {
            best = d2;
            nearest = t;
        }
    }
    return best;
}

CoreShape coreOf(const btCollisionShape& shape, const btTransform& at) {
    CoreShape c;
    // Borrowed, not owned: the shape must outlive the core.
    c.shape = &shape;
    c.at = at;
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE:
            c.kind = Kind::Point;
            c.a = at.getOrigin();
            c.margin = static_cast<const btSphereShape&>(shape).getRadius();
            break;
        case CAPSULE_SHAPE_PROXYTYPE: {
            auto& capsule = static_cast<const btCapsuleShape&>(shape);
            // The half height reaches to the centre of each end cap, without the radius. An
            // unrotated Y capsule at the origin with half height 1 runs from (0, -1, 0) to (0, 1,
            // 0).
            btVector3 axis = at.getBasis().getColumn(capsule.getUpAxis()) * capsule.getHalfHeight();
            c.kind = Kind::Segment;
            c.a = at.getOrigin() - axis;
            c.b = at.getOrigin() + axis;
            c.margin = capsule.getRadius();
            break;
        }
        case BOX_SHAPE_PROXYTYPE: {
            auto& box = static_cast<const btBoxShape&>(shape);
            c.kind = Kind::Box;
            // Bullet keeps the margin inside the box's size, so half and margin add up to the full
            // extent, as 0.96 + 0.04 = 1.
            c.half = box.getHalfExtentsWithoutMargin();
            c.margin = box.getMargin();
            break;
        }
        // The margin stays 0 for these kinds, since Bullet applies the shape's own in its tests
        // and bounds.
        default: c.kind = shape.isConvex() ? Kind::Convex : Kind::Unsupported;
    }
    return c;
}

void coreBounds(const CoreShape& c, btVector3& min, btVector3& max) {
    btVector3 m(c.margin, c.margin, c.margin);
    switch (c.kind) {
        case Kind::Point:
            min = c.a - m;
            max = c.a + m;
            return;
        case Kind::Segment:
            min = c.a;
            min.setMin(c.b);
            max = c.a;
            max.setMax(c.b);
            min -= m;
            max += m;
            return;
        case Kind::Box: btTransformAabb(c.half, c.margin, c.at, min, max); return;
        case Kind::Convex:
        case Kind::Unsupported: c.shape->getAabb(c.at, min, max); return;
    }
}

bool touches(const CoreShape& p, const CoreShape& c, bool sharpBoxes) {
    if (sharpBoxes && p.kind == Kind::Box && c.kind == Kind::Box) return sharpBoxesTouch(p, c);
    // Spheres of radius 1 and 2 reach 3.0001, so centres exactly 3 apart still touch.
    btScalar reach = p.margin + c.margin + kQueryTouch;
    btScalar d2;
    if (p.kind == Kind::Point && c.kind == Kind::Point) d2 = (p.a - c.a).length2();
    else if (p.kind == Kind::Point && c.kind == Kind::Segment) d2 = pointSegmentDist2(p.a, c.a, c.b);
    else if (p.kind == Kind::Segment && c.kind == Kind::Point) d2 = pointSegmentDist2(c.a, p.a, p.b);
    else if (p.kind == Kind::Segment && c.kind == Kind::Segment) d2 = segmentSegmentDist2(p.a, p.b, c.a, c.b);
    else if (c.kind == Kind::Box && (p.kind == Kind::Point || p.kind == Kind::Segment)) d2 = boxDist2(c, p);
    else if (p.kind == Kind::Box && (c.kind == Kind::Point || c.kind == Kind::Segment)) d2 = boxDist2(p, c);
    else return convexTouch(p, c);
    return d2 < reach * reach;
}

// The quadratics leave out the squared length of dir, so it must be a unit vector. The outputs are
// written only when the answer is true.
bool rayEnters(const CoreShape& c, const btVector3& from, const btVector3& dir, btScalar length, btScalar& distance,
               btVector3& normal) {
    btScalar r2 = c.margin * c.margin;
    switch (c.kind) {
        case Kind::Point: {
            btVector3 oc = from - c.a;
            btScalar b = oc.dot(dir), cc = oc.length2() - r2;
            if (cc <= 0) return false;
            btScalar disc = b * b - cc;
            if (disc < 0) return false;
            // The nearer root. From (0, 0, -5) along +z at a sphere of radius 1 about the origin,
            // b = -5, cc = 24 and disc = 1, so t = 4. A sphere behind the start gives a negative
            // t.
            btScalar t = -b - std::sqrt(disc);
            if (t < 0 || t > length) return false;
            distance = t;
            normal = (from + dir * t - c.a).normalized();
            return true;
        }
        case Kind::Segment: {
            if (pointSegmentDist2(from, c.a, c.b) <= r2) return false;
            // The side, a cylinder between the end centres, then the nearer end sphere.
            btVector3 ba = c.b - c.a, oa = from - c.a;
            btScalar baba = ba.length2(), bard = ba.dot(dir), baoa = ba.dot(oa);
            btScalar qa = baba - bard * bard, qb = baba * dir.dot(oa) - baoa * bard;
            btScalar qc = baba * oa.length2() - baoa * baoa - r2 * baba;
            // Stays negative when nothing is met, so the range check below turns it into a miss.
            btScalar t = -1;
            btScalar h = qb * qb - qa * qc;
            if (qa > 1e-12f && h >= 0) {
                btScalar side = (-qb - std::sqrt(h)) / qa;
                // The hit's place along the axis, scaled by baba: 0 is at a and baba at b. Outside
                // that range the infinite cylinder was hit beyond the capsule's side, and the end
                // sphere decides.
                btScalar y = baoa + side * bard;
                if (y > 0 && y < baba) t = side;
                else {
                    btVector3 oc = y <= 0 ? oa : from - c.b;
                    btScalar b = dir.dot(oc), cc = oc.length2() - r2, disc = b * b - cc;
                    if (disc >= 0) t = -b - std::sqrt(disc);
                }
            } else if (qa <= 1e-12f) {  // along the axis: only the ends can be met
                // The ray meets the end it comes from first: a when it runs from a towards b. A
                // segment of no length also lands here, where both ends are the same.
                btVector3 oc = bard > 0 ? oa : from - c.b;
                btScalar b = dir.dot(oc), cc = oc.length2() - r2, disc = b * b - cc;
                if (disc >= 0) t = -b - std::sqrt(disc);
            }
            if (t < 0 || t > length) return false;
            btVector3 hit = from + dir * t;
            // The normal points away from the nearest spot on the axis, which serves both the side
            // and the end caps.
            btScalar s = baba > 0 ? btClamped((hit - c.a).dot(ba) / baba, btScalar(0), btScalar(1)) : 0;
            distance = t;
            normal = (hit - (c.a + ba * s)).normalized();
            return true;
        }
        case Kind::Box: {
            btVector3 h = c.half + btVector3(c.margin, c.margin, c.margin);
            btVector3 o = c.at.invXform(from);
            btVector3 d = dir * c.at.getBasis();  // the transposed basis turns it into the box's frame
            // The ray is in the box while it is between all three pairs of planes: from the latest
            // entry to the earliest exit. The axis of the latest entry names the face hit.
            btScalar enter = -BT_LARGE_FLOAT, exit = BT_LARGE_FLOAT;
            int axis = -1;
            bool inside = true;
            for (int i = 0; i < 3; ++i) {
                inside = inside && std::fabs(o[i]) <= h[i];
                if (std::fabs(d[i]) < 1e-12f) {
                    if (std::fabs(o[i]) > h[i]) return false;
                    continue;
                }
                btScalar t1 = (-h[i] - o[i]) / d[i], t2 = (h[i] - o[i]) / d[i];
                if (t1 > t2) std::swap(t1, t2);
                if (t1 > enter) {
                    enter = t1;
                    axis = i;
                }
                exit = std::min(exit, t2);
            }
            // With h = 1 on each axis, a start at (-3, 0, 0) and direction +x, enter is 2 and exit
            // 4, so the hit is at 2 with normal -x.
            if (inside || axis < 0 || enter > exit || enter < 0 || enter > length) return false;
            btVector3 n(0, 0, 0);
            n[axis] = d[axis] > 0 ? -1 : 1;
            distance = enter;
            normal = c.at.getBasis() * n;
            return true;
        }
        case Kind::Convex: {
            // Bullet's own ray test for convex shapes.
            btSphereShape point(0);
            point.setMargin(0);
            btVoronoiSimplexSolver simplex;
            // A sphere of no radius swept from start to end stands in for the ray.
            btSubsimplexConvexCast cast(&point, static_cast<const btConvexShape*>(c.shape), &simplex);
            btConvexCast::CastResult r;
            r.m_fraction = 1;
            btTransform start(btQuaternion::getIdentity(), from), end(btQuaternion::getIdentity(), from + dir * length);
            // A normal this short gives no usable direction, so such a result counts as a miss.
            if (!cast.calcTimeOfImpact(start, end, c.at, c.at, r) || r.m_normal.length2() <= 1e-4f) return false;
            distance = r.m_fraction * length;
            normal = r.m_normal.normalized();
            return true;
        }
        case Kind::Unsupported: return false;
    }
    return false;
}

}  // namespace sb

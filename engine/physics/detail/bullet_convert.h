/*
 * Converts vectors, quaternions and poses component by component in both directions, and offers
 * checks for finite values.
 */
#pragma once
// Conversions between the engine's math types and Bullet's, private to the physics floor.
#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "engine/core/math.h"

namespace sb {

inline btVector3 bt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 vec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat quat(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
// btTransform takes the rotation first, the reverse of this argument order.
inline btTransform bt(Vec3 p, Quat r) { return btTransform(bt(r), bt(p)); }

inline Vec3 absScale(Vec3 s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }

// One NaN or infinite component is enough to make the answer false.
inline bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool finite(Quat q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace sb

#pragma once
// An axis-aligned box in world space.
#include "engine/core/math.h"

namespace sb {

struct Bounds {
    Vec3 center;
    Vec3 extents;  // half the size along each axis

    Vec3 size() const { return extents * 2.0f; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    bool contains(Vec3 p) const {
        Vec3 d = p - center;
        return std::fabs(d.x) <= extents.x && std::fabs(d.y) <= extents.y && std::fabs(d.z) <= extents.z;
    }
};

}  // namespace sb

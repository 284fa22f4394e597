#pragma once
// A rigid move that drawing applies on top of world placements, and logic never sees:
// the physics world draws its bodies between their last two steps with it.
#include "engine/core/math.h"

namespace sb {

struct DrawOffset {
    Vec3 shift;
    Quat turn;

    // The move that takes a pose (fromPos, fromRot) to (toPos, toRot).
    static DrawOffset between(Vec3 fromPos, Quat fromRot, Vec3 toPos, Quat toRot) {
        Quat t = (toRot * fromRot.inverse()).normalized();
        return {toPos - t * fromPos, t};
    }
    Mat4 apply(const Mat4& placement) const {
        if (!(turn == Quat::identity())) return Mat4::trs(shift, turn, Vec3::one()) * placement;
        Mat4 moved = placement;  // a shift alone, the common case: no product
        moved.m[12] += shift.x;
        moved.m[13] += shift.y;
        moved.m[14] += shift.z;
        return moved;
    }
};

}  // namespace sb

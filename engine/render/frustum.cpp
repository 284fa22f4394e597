/*
 * Takes the six clip planes out of a view-projection matrix and tests boxes against them, with
 * worldBox turning a mesh-space box into the world-aligned box that test expects.
 */
#include "engine/render/frustum.h"

#include <cmath>

namespace sb {

Frustum::Frustum(const Mat4& m) {
    // Each side is the last row of the matrix plus or minus one of the others.
    for (int i = 0; i < 6; ++i) {
        int row = i / 2;
        float sign = i % 2 ? -1.0f : 1.0f;
        Vec3 n{m.at(3, 0) + sign * m.at(row, 0), m.at(3, 1) + sign * m.at(row, 1), m.at(3, 2) + sign * m.at(row, 2)};
        planes_[i] = {n, m.at(3, 3) + sign * m.at(row, 3)};
    }
}

bool Frustum::mayShow(Vec3 c, Vec3 e) const {
    for (const Plane& p : planes_) {
        // Half the box's width along the normal: normal (0.6, 0, -0.8) with half extents (1, 2, 3)
        // gives 0.6 + 0 + 2.4 = 3. Normals need no unit length, as every term scales alike.
        float reach = std::fabs(p.normal.x) * e.x + std::fabs(p.normal.y) * e.y + std::fabs(p.normal.z) * e.z;
        if (Vec3::dot(p.normal, c) + p.offset + reach < 0) return false;
    }
    return true;
}

void worldBox(const Mat4& m, Vec3 c, Vec3 e, Vec3& worldCentre, Vec3& worldHalfExtents) {
    worldCentre = m.transformPoint(c);
    float out[3];
    for (int r = 0; r < 3; ++r)
        out[r] = std::fabs(m.at(r, 0)) * e.x + std::fabs(m.at(r, 1)) * e.y + std::fabs(m.at(r, 2)) * e.z;
    worldHalfExtents = {out[0], out[1], out[2]};
}

}  // namespace sb

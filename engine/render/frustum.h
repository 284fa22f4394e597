#pragma once
// The camera's view volume as six planes, for leaving out what cannot show.
#include "engine/core/math.h"

namespace sb {

class Frustum {
public:
    // From a view-projection matrix to GL clip space.
    explicit Frustum(const Mat4& viewProj);
    // False only for a box (world centre, half extents along the world axes) that lies
    // wholly outside; a box across an edge counts as showing.
    bool mayShow(Vec3 centre, Vec3 halfExtents) const;

private:
    struct Plane { Vec3 normal; float offset; };  // inside where dot(normal, p) + offset >= 0
    Plane planes_[6];
};

// The world box round a mesh-space box placed by `model`.
void worldBox(const Mat4& model, Vec3 centre, Vec3 halfExtents, Vec3& worldCentre, Vec3& worldHalfExtents);

}  // namespace sb

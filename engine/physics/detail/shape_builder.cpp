/*
 * Turns a collider's geometry and its object's scale into a Bullet shape that the caller owns. The
 * turn starts as identity and changes only for a capsule with a straight part, so the caller can
 * apply it whatever the kind.
 */
#include "engine/physics/detail/shape_builder.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/detail/bullet_convert.h"

namespace sb {

std::unique_ptr<btCollisionShape> makeShape(const ShapeDesc& d, Vec3 scale, btQuaternion& turn, Collider& owner) {
    constexpr float kSmallest = 1e-4f;
    turn = btQuaternion::getIdentity();
    auto positive = [&](float v, const char* what) {
        // NaN fails this test too, so it is reported and replaced like a zero or negative value.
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
            // The height counts both round ends, Bullet's capsule only the part between: radius
            // 0.5 and height 2 at scale 1 leave 1. Height 1 leaves 0, and the shape becomes a
            // sphere, which needs no turn.
            float straight = d.height * s[a] - 2 * r;
            if (straight <= 0) return std::make_unique<btSphereShape>(r);
            btVector3 axis(a == 0, a == 1, a == 2);
            turn = shortestArcQuat(btVector3(0, 1, 0), axis);
            return std::make_unique<btCapsuleShape>(r, straight);
        }
    }
    return nullptr;
}

}  // namespace sb

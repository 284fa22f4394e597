#pragma once
// Bullet shapes for collider geometry; private to the physics floor.
#include <btBulletDynamicsCommon.h>

#include <memory>

#include "engine/core/math.h"
#include "engine/physics/collider.h"

namespace sb {

// The shape of `d` at `scale`; `turn` is set to the rotation that lines Bullet's
// capsule (along y) up with the collider's axis. Bad sizes are reported against `owner`.
std::unique_ptr<btCollisionShape> makeShape(const ShapeDesc& d, Vec3 scale, btQuaternion& turn, Collider& owner);

}  // namespace sb

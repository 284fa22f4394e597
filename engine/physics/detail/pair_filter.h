#pragma once
// Which pairs of Bullet objects may touch at all: layers, triggers and bodies decide;
// private to the physics floor.
#include <btBulletDynamicsCommon.h>

namespace sb {

struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

}  // namespace sb

// Bodies move at fixed steps, frames come at their own rate: drawing each moving body
// between its last two steps keeps its motion even on screen. The offset moves the
// object's current placement, so code that moved it after the step still shows.
#include "engine/core/world.h"
#include "engine/physics/detail/physics_impl.h"

namespace sb {

void Physics::Impl::interpolate() {
    const float alpha = world.fixedStepFraction();
    for (BodyState* b : bodies) {
        const bool moved = !(b->stepFromPos == b->lastPos && b->stepFromRot == b->lastRot);
        if (b->kinematic || !b->owner->interpolate || !moved) {
            b->object->clearDrawOffset();
            continue;
        }
        Vec3 drawnPos = Vec3::lerp(b->stepFromPos, b->lastPos, alpha);
        if (b->stepFromRot == b->lastRot) {
            // Most bodies keep upright and turn seldom: a shift alone, exactly.
            b->object->setDrawOffset({drawnPos - b->lastPos, Quat::identity()});
            continue;
        }
        Quat drawnRot = Quat::slerp(b->stepFromRot, b->lastRot, alpha);
        b->object->setDrawOffset(DrawOffset::between(b->lastPos, b->lastRot, drawnPos, drawnRot));
    }
}

}  // namespace sb

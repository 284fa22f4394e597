// A body's velocities in the state dump, on the entry of its object.
#include "engine/core/scene_object.h"
#include "engine/core/state_dump.h"
#include "engine/physics/physics_body.h"

namespace sb {

[[maybe_unused]] static const bool dumpsVelocity = [] {
    addStateDumpObjectValues([](SceneObject& o, FieldVisitor& v) {
        auto* body = o.get<PhysicsBody>();
        if (!body || body->isDestroyed()) return;
        Vec3 velocity = body->velocity(), angular = body->angularVelocity();
        v("velocity", velocity);
        v("angularVelocity", angular);
    });
    return true;
}();

}  // namespace sb

#include "engine/physics/physics_body.h"

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/state_dump.h"

namespace sb {

[[maybe_unused]] static const auto physicsBodyType = registerComponent<PhysicsBody>("PhysicsBody");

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

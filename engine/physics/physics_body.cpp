#include "engine/physics/physics_body.h"

#include "engine/core/component_registry.h"

namespace sb {

[[maybe_unused]] static const auto physicsBodyType = registerComponent<PhysicsBody>("PhysicsBody");

}  // namespace sb

#include "engine/render/light.h"

#include "engine/core/component_registry.h"

namespace sb {

[[maybe_unused]] static const auto lightType = registerComponent<Light>("Light");

}  // namespace sb

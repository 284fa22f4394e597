#include "engine/render/light.h"

#include "engine/core/component_registry.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"

namespace sb {

[[maybe_unused]] static const auto lightType = registerComponent<Light>("Light");

// The renderer keeps the lights on, so a frame need not search the world for them.
void Light::onEnable() {
    if (Renderer* r = world().service<Renderer>()) r->watch(this);
}
void Light::onDisable() {
    if (Renderer* r = world().service<Renderer>()) r->unwatch(this);
}

}  // namespace sb

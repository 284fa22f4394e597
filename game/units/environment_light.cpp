/*
 * Once, at start, switches off the active lights found in the world.
 */
#include "game/units/environment_light.h"

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/light.h"

[[maybe_unused]] static const auto environmentLightType = sb::registerComponent<EnvironmentLight>("EnvironmentLight");

void EnvironmentLight::start() {
    // Compares owning objects, so a light on this component's own object stays lit.
    for (sb::Light* light : world().findAllActive<sb::Light>())
        if (&light->object() != &object()) light->setEnabled(false);
}

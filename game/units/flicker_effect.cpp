/*
 * Waits once, hides the listed graphics together, then destroys its own object if asked to.
 */
#include "game/units/flicker_effect.h"

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

[[maybe_unused]] static const auto flickerEffectType = sb::registerComponent<FlickerEffect>("FlickerEffect");

void FlickerEffect::start() { startRoutine(Flicker(), "Flicker"); }

sb::Routine FlickerEffect::Flicker() {
    co_await sb::seconds(pauzeBeforeStart);
    // Entries whose object no longer exists are skipped.
    for (const sb::ObjectRef& g : GFX)
        if (g) g->setActive(false);
    if (DestroyOnFinish) world().destroy(&object());
}

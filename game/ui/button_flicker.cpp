/*
 * Blinks a caption by switching its text component on and off from a routine that runs once per
 * frame.
 */
#include "game/ui/button_flicker.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

[[maybe_unused]] static const auto buttonFlickerType = sb::registerComponent<ButtonFlicker>("ButtonFlicker");

void ButtonFlicker::onDisable() {
    stopRoutine("Flicker");
    // The stopped routine never reaches its own last show, so the caption is restored here.
    show(true);
}

void ButtonFlicker::StartButtonFlicker() {
    if (!buttonText) {
        sb::logError("ButtonFlicker on '", object().path(), "': no buttonText to blink");
        return;
    }
    stopRoutine("Flicker");
    startRoutine(Flicker(), "Flicker");
}

sb::Routine ButtonFlicker::Flicker() {
    float t = 0;
    while (t < flickerDuration) {
        // At a flickerSpeed of 40 a full blink takes about 0.16 s. The phase follows the world's
        // clock, while t only measures the duration.
        show(std::sin(float(time().time) * flickerSpeed) > 0);
        t += time().deltaTime;
        co_await sb::nextFrame();
    }
    show(true);
}

void ButtonFlicker::show(bool on) {
    if (buttonText) buttonText->setEnabled(on);
}

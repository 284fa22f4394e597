/*
 * Drives the blink from update(): t counts a cycle down from 1 to 0, and a new one starts only
 * while HandActive is set and startTime has passed.
 */
#include "game/ui/hand_pointer.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/audio/global_audio_player.h"

[[maybe_unused]] static const auto handPointerType = sb::registerComponent<HandPointer>("HandPointer");

void HandPointer::awake() {
    if (!sprite) sb::logError("HandPointer on '", object().path(), "': no sprite; nothing will show");
    show(false);
}

void HandPointer::update() {
    const double now = time().time;
    if (t > 0 && now > startTime) {
        show(true);
        t -= time().deltaTime * speed;
        // The curve is read forwards as t falls; at speed 0.8 a cycle takes 1 / 0.8 = 1.25 s.
        if (sprite) sprite->setColor({1, 1, 1, alphaCurve.evaluate(1 - t)});
    } else {
        show(false);
    }
    if (HandActive && t <= 0 && now > startTime) {
        t = 1;
        GlobalAudioPlayer::of(world()).PlaySFX(sfx);
    }
}

void HandPointer::ActivateHandPointer() {
    HandActive = true;
    // Activating again mid-cycle hides the hand until the new delay ends, then the rest of that
    // cycle plays.
    startTime = time().time + delayBeforeStart;
}

void HandPointer::DeActivateHandPointer() { HandActive = false; }

void HandPointer::show(bool on) {
    if (sprite) sprite->setEnabled(on);
}

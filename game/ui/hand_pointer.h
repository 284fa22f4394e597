#pragma once
// The hand on the HUD that blinks toward the next area once one is cleared: after a
// delay it fades in and out along its curve, cycle after cycle, with a sound at the
// start of each, until the next wave starts; the cycle then running plays to its end.
#include <string>

#include "engine/anim/curve.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "game/frame/next_area_pointer.h"

class HandPointer : public sb::Component, public NextAreaPointer {
public:
    sb::Ref<sb::ui::Image> sprite;  // the hand that is shown and faded
    float speed = 0.8f;             // blink cycles per second
    float delayBeforeStart = 1.0f;  // s of game time from activation to the first blink
    std::string sfx;                // played as each cycle starts; empty plays none
    sb::AnimationCurve alphaCurve;  // opacity over one cycle, 0..1
    bool HandActive = false;
    float t = 0;                    // what is left of the running cycle, 1 down to 0
    double startTime = 0;           // game time, s, before which nothing shows

    template <class Visit> void fields(Visit& v) {
        v("sprite", sprite);
        v("speed", speed);
        v("delayBeforeStart", delayBeforeStart);
        v("sfx", sfx);
        v("alphaCurve", alphaCurve);
        v("HandActive", HandActive);
        v("t", t);
        v("startTime", startTime);
    }

    void awake() override;
    void update() override;

    void ActivateHandPointer() override;
    void DeActivateHandPointer() override;

private:
    void show(bool on);
};

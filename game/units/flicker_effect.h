#pragma once
// Hides graphics after a pause, once, from the moment its object first becomes active;
// optionally removes its object afterwards.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

class FlickerEffect : public sb::Component {
public:
    float pauzeBeforeStart = 1.3f;     // s of game time
    bool DestroyOnFinish = false;
    std::vector<sb::ObjectRef> GFX;    // set inactive in this order
    // The unit animator's blinking uses the same three; this component's pause does not.
    float flickerSpeedStart = 15;      // blinks per second at the start
    float flickerSpeedEnd = 35;        // blinks per second at the end
    float Duration = 2;                // s

    template <class Visit> void fields(Visit& v) {
        v("pauzeBeforeStart", pauzeBeforeStart);
        v("DestroyOnFinish", DestroyOnFinish);
        v("GFX", GFX);
        v("flickerSpeedStart", flickerSpeedStart);
        v("flickerSpeedEnd", flickerSpeedEnd);
        v("Duration", Duration);
    }

    void start() override;

private:
    sb::Routine Flicker();
};

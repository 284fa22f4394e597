#pragma once
// An optional frame-rate read-out on a text label, shown only when the settings asset's
// showFPSCounter asks for it; otherwise it removes its object.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

class FPSCounter : public sb::Component {
public:
    float frequency = 0.5f;        // s of game time between read-outs; above 0
    sb::Ref<sb::ui::Text> text;    // the label on this object unless set

    template <class Visit> void fields(Visit& v) {
        v("frequency", frequency);
        v("text", text);
    }

    void start() override;

    // Frames per real second over the last read-out's span, rounded.
    int FramesPerSec() const { return framesPerSec_; }

private:
    sb::Routine FPS();

    int framesPerSec_ = 0;
};

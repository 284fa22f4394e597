#pragma once
// An optional frame-rate read-out on a text label, shown only when the settings asset's
// showFPSCounter asks for it; otherwise it removes its object. Given the two column
// labels, it also reads out where the frame's time goes, phase by phase (mean and
// largest over the read-out's span, in ms), and what the renderer drew.
#include "engine/core/component.h"
#include "engine/core/phase_clock.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

class FPSCounter : public sb::Component {
public:
    float frequency = 0.5f;             // s of game time between read-outs; above 0
    sb::Ref<sb::ui::Text> text;         // the label on this object unless set
    sb::ObjectRef phasePanel;           // holds the two labels; shown with the phases
    sb::Ref<sb::ui::Text> phaseNames;   // one line a phase; none: the rate alone
    sb::Ref<sb::ui::Text> phaseValues;  // beside the names: "mean / max" ms, then the counts

    template <class Visit> void fields(Visit& v) {
        v("frequency", frequency);
        v("text", text);
        v("phasePanel", phasePanel);
        v("phaseNames", phaseNames);
        v("phaseValues", phaseValues);
    }

    void start() override;
    void onDestroy() override;

    // Frames per real second over the last read-out's span, rounded.
    int FramesPerSec() const { return framesPerSec_; }

private:
    sb::Routine FPS();
    void showPhases();

    int framesPerSec_ = 0;
    sb::PhaseWindow phases_;
    bool watching_ = false;
};

#pragma once
// Hold-to-repeat for a touch attack button: while the player has it on and a finger
// stays on the button (UIButton on the same object), its action is pressed again every
// `interval` of game time after a first `delay`, so a combo runs without tapping.
#include "engine/core/component.h"

class UIButton;

class TouchRepeat : public sb::Component {
public:
    float delay = 0.35f;     // s of game time held before the first repeat
    float interval = 0.25f;  // s of game time between repeats

    template <class Visit> void fields(Visit& v) {
        v("delay", delay);
        v("interval", interval);
    }

    void update() override;

    int repeats() const { return repeats_; }  // presses sent for the current hold

private:
    float held_ = 0;   // s of game time the current hold has lasted
    int repeats_ = 0;
};

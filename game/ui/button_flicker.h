#pragma once
// Blinks a button's caption for a moment to confirm a choice; the caption is shown
// again when the blinking ends or the component goes off.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

class ButtonFlicker : public sb::Component {
public:
    sb::Ref<sb::ui::Text> buttonText;
    float flickerSpeed = 40;       // radians of the blink's sine per second of game time
    float flickerDuration = 1.0f;  // s of game time

    template <class Visit> void fields(Visit& v) {
        v("buttonText", buttonText);
        v("flickerSpeed", flickerSpeed);
        v("flickerDuration", flickerDuration);
    }

    void onDisable() override;

    void StartButtonFlicker();

private:
    sb::Routine Flicker();
    void show(bool on);
};

#pragma once
// Fades the picture on its object out, after a delay, from the moment the object is
// first active (the input history's icons); the object may go with it.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"

class UISpriteFade : public sb::Component {
public:
    float Delay = 0.5f;            // s of game time fully visible
    float fadeTime = 2.0f;         // s of game time from opaque to gone
    bool destroyAtFadeEnd = true;
    sb::Ref<sb::ui::Image> image;  // the image on this object, taken when the fade starts

    template <class Visit> void fields(Visit& v) {
        v("Delay", Delay);
        v("fadeTime", fadeTime);
        v("destroyAtFadeEnd", destroyAtFadeEnd);
    }

    void start() override;

private:
    sb::Routine Fade();
};

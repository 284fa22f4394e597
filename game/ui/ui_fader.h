#pragma once
// Fades a full-screen image lying above every screen: in reveals what is below and
// switches the image off, out darkens the view and leaves it on.
#include <span>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/image.h"

class UIFader : public sb::Component {
public:
    enum class FADE { FadeIn = 0, FadeOut = 1 };

    sb::Ref<sb::ui::Image> img;  // its opacity is animated; red, green and blue stay as set

    template <class Visit> void fields(Visit& v) { v("img", img); }

    // StartDelay has no effect: every fade holds its start for ten rendered frames
    // first. Several fades may run on the image at once; each runs to its own end.
    void Fade(FADE fadeDir, float fadeDuration, float StartDelay);

private:
    sb::Routine FadeCoroutine(float From, float To, float Duration, bool DisableOnFinish);
};

inline std::span<const sb::EnumEntry> enumNames(UIFader::FADE*) {
    static constexpr sb::EnumEntry e[] = {{"FadeIn", 0}, {"FadeOut", 1}};
    return e;
}

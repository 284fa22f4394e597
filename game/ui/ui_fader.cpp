#include "game/ui/ui_fader.h"

#include "engine/core/world.h"
#include "engine/ui/image.h"

[[maybe_unused]] static const auto uiFaderType = sb::registerComponent<UIFader>("UIFader");

void UIFader::Fade(FADE fadeDir, float fadeDuration, float /*StartDelay*/) {
    if (!img) return;
    switch (fadeDir) {
        case FADE::FadeIn: startRoutine(FadeCoroutine(1, 0, fadeDuration, true)); break;
        case FADE::FadeOut: startRoutine(FadeCoroutine(0, 1, fadeDuration, false)); break;
        default: break;
    }
}

sb::Routine UIFader::FadeCoroutine(float From, float To, float Duration, bool DisableOnFinish) {
    sb::Color color = img->color();
    auto setOpacity = [&](float a) {
        color.a = a;
        img->setColor(color);
    };
    // The start shows at once, so the frames of the wait are already faded (a scene
    // never flashes up before its fade-in).
    img->setEnabled(true);
    setOpacity(From);
    for (int i = 0; i < 10; ++i) co_await sb::endOfFrame();
    if (!img) co_return;
    float t = 0;
    setOpacity(From);
    // Game time, so a fade holds still while the game is paused.
    while (t < 1 && Duration > 0) {
        setOpacity(From + (To - From) * t);
        t += time().deltaTime / Duration;
        co_await sb::endOfFrame();
        if (!img) co_return;
    }
    setOpacity(To);
    img->setEnabled(!DisableOnFinish);
}

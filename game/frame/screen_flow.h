#pragma once
// What gameplay code below the interface asks of the screens: fading out and showing a
// screen by name. The scene's UIManager answers it; find it with
// `world.findActive<ScreenFlow>()`.
#include <string>

class ScreenFlow {
public:
    virtual ~ScreenFlow() = default;
    // Fades the whole screen to black over `duration` s, starting after `startDelay` s.
    virtual void FadeOut(float duration, float startDelay) = 0;
    virtual void DisableAllScreens() = 0;
    virtual void ShowMenu(const std::string& name, bool disableAllScreens, bool showFader) = 0;
};

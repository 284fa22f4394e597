#pragma once
// Next to the UIManager: the "Pause" action (Escape, a joypad's Start) pauses the game
// while it is being played and resumes it from the pause screen, as the HUD's pause
// button and the pause screen's resume button do. A quit panel open over the pause
// screen, or the settings panel, is closed first. On the other screens it does nothing.
#include <string>

#include "engine/core/component.h"

enum class BUTTONSTATE;
class UIManager;

class PauseControl : public sb::Component {
public:
    std::string action = "Pause";  // the input action that toggles the pause

    template <class Visit> void fields(Visit& v) { v("action", action); }

    void onEnable() override;
    void onDisable() override;

private:
    void OnInputEvent(const std::string& inputAction, BUTTONSTATE buttonState);
    void resumeOrCloseTop(UIManager& ui);
};

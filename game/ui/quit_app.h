#pragma once
// The main menu's back key (Escape on the desktop, the phone's back key, a joypad's
// "Cancel"): opens the quit confirmation, or closes it when it is open. A menu opened
// over the main menu (settings) takes the press first through its back button.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

enum class BUTTONSTATE;

class QuitApp : public sb::Component {
public:
    sb::ObjectRef quitPanel;            // none: the quit panel of the interface's UIManager
    std::string backAction = "Cancel";  // the input action that counts as the back key

    template <class Visit> void fields(Visit& v) {
        v("quitPanel", quitPanel);
        v("backAction", backAction);
    }

    void onEnable() override;
    void onDisable() override;
    // After the frame's updates, so the input manager's "Cancel" and "Pause" come first.
    void lateUpdate() override;

private:
    void OnInputEvent(const std::string& action, BUTTONSTATE buttonState);
    void Back();
    sb::SceneObject* panel() const;
};

#pragma once
// An on-screen action button: a touch sends its press action, the end of that touch
// its release action. A button with "Defend" in both makes the defend flag follow the
// finger. While held it shows its pressed look; hidden while held, it lets go.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/event_handlers.h"
#include "game/frame/input_manager.h"

class UIButton : public sb::Component, public sb::ui::PointerDownHandler, public sb::ui::PointerUpHandler {
public:
    std::string actionDown;              // sent with PRESS on touch; empty sends nothing
    std::string actionUp;                // sent with RELEASE when the touch ends; empty sends nothing
    sb::Ref<InputManager> inputmanager;  // found in the scene when unset
    sb::ObjectRef pressedLook;           // shown while a finger holds the button

    template <class Visit> void fields(Visit& v) {
        v("actionDown", actionDown);
        if (!actionDown.empty() && !isInputAction(actionDown))
            v.reject("actionDown", "empty or an input action (" + inputActionList() + ")");
        v("actionUp", actionUp);
        if (!actionUp.empty() && !isInputAction(actionUp))
            v.reject("actionUp", "empty or an input action (" + inputActionList() + ")");
        v("inputmanager", inputmanager);
        v("pressedLook", pressedLook);
    }

    void start() override;
    void onDisable() override;

    void OnPointerDown(sb::ui::PointerEventData& e) override;
    void OnPointerUp(sb::ui::PointerEventData& e) override;

    // Fingers on the button now.
    int held() const { return held_; }

private:
    void release();
    void showPressed();

    int held_ = 0;
};

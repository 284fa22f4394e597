#pragma once
// The keyboard help panel: it stays a few seconds, then slides up off the screen and
// is removed. With any input other than the keyboard it is removed at once. Hiding the
// HUD stops the slide; when the HUD comes back the panel shows again from the start.
// Its key caps show the keys the player has bound, not the defaults it was drawn with.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/frame/input_manager.h"

class UIHelpText : public sb::Component {
public:
    float MenuDisplayTime = 7;            // s of game time before the slide starts
    float LerpTime = 2;                   // s of game time the slide takes
    sb::Ref<InputManager> inputmanager;   // the scene's, found at start
    bool DestroyOnFinish = true;          // remove the panel when the slide ends

    template <class Visit> void fields(Visit& v) {
        v("MenuDisplayTime", MenuDisplayTime);
        v("LerpTime", LerpTime);
        v("inputmanager", inputmanager);
        v("DestroyOnFinish", DestroyOnFinish);
    }

    void onEnable() override;
    void start() override;
    void update() override;

private:
    sb::Routine HideMenu(float delay);
    void showBoundKeys();

    bool started_ = false;
    sb::Vec2 home_;  // anchored position the panel shows at
};

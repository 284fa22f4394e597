#pragma once
// Turns keyboard, joypad and touch input into the two events the game listens to: a
// named action with a button state, and a movement direction with a double-tap flag.
// The events and defendKeyDown are class-wide within a world, so listeners never hold a
// manager and they outlive scene changes, while another world has its own.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "game/frame/input_control.h"

namespace sb { class Input; }

// HOLD belongs to the contract, but no source raises it.
enum class BUTTONSTATE { PRESS = 0, RELEASE = 5, HOLD = 10 };

inline std::span<const sb::EnumEntry> enumNames(BUTTONSTATE*) {
    static constexpr sb::EnumEntry e[] = {{"PRESS", 0}, {"RELEASE", 5}, {"HOLD", 10}};
    return e;
}

// (action, buttonState)
using InputEventHandler = sb::Event<const std::string&, BUTTONSTATE>;
// (dir, doubleTapActive): x positive right, y positive up
using DirectionInputEventHandler = sb::Event<sb::Vec2, bool>;

class InputManager : public sb::Component {
public:
    INPUTTYPE inputType = INPUTTYPE::KEYBOARD;
    std::vector<std::shared_ptr<InputControl>> keyBoardControls;  // polled in list order
    std::vector<std::shared_ptr<InputControl>> joypadControls;    // polled in list order
    float doubleTapSpeed = 0.3f;  // longest gap between two presses of one action that is a double tap, s
    double lastInputTime = 0;     // game time of the last press the detector saw, s
    std::string lastInputAction;

    static InputEventHandler& onInputEvent(sb::World& world);
    static DirectionInputEventHandler& onDirectionInputEvent(sb::World& world);
    static bool& defendKeyDown(sb::World& world);

    template <class Visit> void fields(Visit& v) {
        v("inputType", inputType);
        v("keyBoardControls", keyBoardControls);
        v("joypadControls", joypadControls);
        v("doubleTapSpeed", doubleTapSpeed);
        v("lastInputTime", lastInputTime);
        v("lastInputAction", lastInputAction);
    }

    void awake() override;
    void update() override;

    // Entry of the on-screen buttons.
    void OnTouchScreenInputEvent(const std::string& action, BUTTONSTATE buttonState);
    // Entry of the on-screen joystick; any distance from the centre counts as full tilt.
    void OnTouchScreenJoystickEvent(sb::Vec2 joystickDir);
    void DirectionEvent(sb::Vec2 dir, bool doubleTapActive);
    bool DetectDoubleTap(const std::string& action);

    // While the controls panel waits for a new key, the lists raise nothing: the key
    // pressed for a binding must not also punch, submit or close the panel.
    void setSuspended(bool on) { suspended_ = on; }
    bool suspended() const { return suspended_; }

private:
    bool suspended_ = false;

    void KeyboardControls(const sb::Input& input);
    void JoypadControls(const sb::Input& input);
};

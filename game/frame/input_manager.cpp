/*
 * Polls the binding list of the current input type each frame, or is called by the touch controls,
 * and raises action and direction events. The events and the defend flag live in a service of the
 * world, so its managers share them. awake selects touch, for which update polls nothing, so a
 * desktop source has to be set after it. Keys, stick and touch joystick all send their direction
 * through DirectionEvent.
 */
#include "game/frame/input_manager.h"

#include "engine/core/component_registry.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/frame/stored_bindings.h"

[[maybe_unused]] static const auto inputManagerType = sb::registerComponent<InputManager>("InputManager");

namespace {
struct InputShared {
    InputEventHandler onInputEvent;
    DirectionInputEventHandler onDirectionInputEvent;
    bool defendKeyDown = false;
};

InputShared& shared(sb::World& world) {
    if (auto* s = world.service<InputShared>()) return *s;
    return world.setService(std::make_unique<InputShared>());
}
}  // namespace

InputEventHandler& InputManager::onInputEvent(sb::World& world) { return shared(world).onInputEvent; }
DirectionInputEventHandler& InputManager::onDirectionInputEvent(sb::World& world) {
    return shared(world).onDirectionInputEvent;
}
bool& InputManager::defendKeyDown(sb::World& world) { return shared(world).defendKeyDown; }

void InputManager::awake() {
    // The phone build plays by touch; the desktop sets its own source afterwards.
    inputType = INPUTTYPE::TOUCHSCREEN;
    applyStoredBindings(world(), *this);
}

void InputManager::update() {
    // Silences the two polled lists only; the touch entry points do not look at this flag.
    if (suspended_) return;
    if (inputType == INPUTTYPE::KEYBOARD) KeyboardControls(sb::Input::of(world()));
    if (inputType == INPUTTYPE::JOYPAD) JoypadControls(sb::Input::of(world()));
}

void InputManager::KeyboardControls(const sb::Input& input) {
    float x = 0, y = 0;
    bool doubleTap = false;
    for (const auto& c : keyBoardControls) {
        // Asked again before each entry, since a handler may unsubscribe while an earlier one is
        // raised. Returning here also skips this frame's direction event.
        if (!onInputEvent(world()).hasSubscribers()) return;
        if (!c) continue;
        if (input.getKeyDown(c->key)) {
            // Presses of every action are recorded, so Left, Punch, Left is no double tap. When
            // two keys go down in one frame, the later entry decides the flag.
            doubleTap = DetectDoubleTap(c->Action);
            onInputEvent(world()).raise(c->Action, BUTTONSTATE::PRESS);
        }
        if (input.getKeyUp(c->key)) onInputEvent(world()).raise(c->Action, BUTTONSTATE::RELEASE);
        if (input.getKey(c->key)) {
            // With Left and Right both held, the later entry in the list wins. The axes are
            // separate, so Right and Up give (1, 1), which is not normalised.
            if (c->Action == "Left") x = -1;
            else if (c->Action == "Right") x = 1;
            else if (c->Action == "Up") y = 1;
            else if (c->Action == "Down") y = -1;
        }
        if (c->Action == "Defend") defendKeyDown(world()) = input.getKey(c->key);
    }
    // Goes out with (0, 0) too, which is how listeners learn that the direction keys were let go.
    DirectionEvent({x, y}, doubleTap);
}

void InputManager::JoypadControls(const sb::Input& input) {
    if (!onInputEvent(world()).hasSubscribers()) return;
    for (const auto& c : joypadControls) {
        if (!c) continue;
        if (input.getKeyDown(c->key)) onInputEvent(world()).raise(c->Action, BUTTONSTATE::PRESS);
        if (c->Action == "Defend") defendKeyDown(world()) = input.getKey(c->key);
    }
    sb::Vec2 stick{input.getAxis(sb::kAxisLeftRight), input.getAxis(sb::kAxisUpDown)};
    // Any tilt counts as full: (0.3, 0.4) is sent as (0.6, 0.8).
    DirectionEvent(stick.normalized(), false);
}

void InputManager::OnTouchScreenInputEvent(const std::string& action, BUTTONSTATE buttonState) {
    if (onInputEvent(world()).hasSubscribers()) onInputEvent(world()).raise(action, buttonState);
    // Kept up to date even when nobody listens to the event.
    if (action == "Defend") defendKeyDown(world()) = buttonState == BUTTONSTATE::PRESS;
}

void InputManager::OnTouchScreenJoystickEvent(sb::Vec2 joystickDir) {
    DirectionEvent(joystickDir.normalized(), false);
}

void InputManager::DirectionEvent(sb::Vec2 dir, bool doubleTapActive) {
    if (onDirectionInputEvent(world()).hasSubscribers()) onDirectionInputEvent(world()).raise(dir, doubleTapActive);
}

bool InputManager::DetectDoubleTap(const std::string& action) {
    const double now = time().time;
    // With a limit of 0.3, presses of Left at 1.0 and 1.2 s are a double tap. Each press becomes
    // the new reference, so a third at 1.4 s is one as well.
    bool doubleTap = sb::shorterThan(now - lastInputTime, doubleTapSpeed) && action == lastInputAction;
    lastInputAction = action;
    lastInputTime = now;
    return doubleTap;
}

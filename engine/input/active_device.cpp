#include "engine/input/active_device.h"

#include <memory>

#include "engine/core/world.h"
#include "engine/input/input.h"

namespace sb {

std::optional<InputDevice> inputDeviceFromName(std::string_view name) {
    if (name == "keyboard") return InputDevice::Keyboard;
    if (name == "joypad") return InputDevice::Joypad;
    if (name == "touch") return InputDevice::Touch;
    return std::nullopt;
}

std::string_view inputDeviceName(InputDevice d) {
    switch (d) {
    case InputDevice::Keyboard: return "keyboard";
    case InputDevice::Joypad: return "joypad";
    case InputDevice::Touch: return "touch";
    }
    return "keyboard";
}

void ActiveDevice::follow(const Input& input) {
    bool stickOut = input.getAxis(JoypadAxis::LeftRight) != 0 || input.getAxis(JoypadAxis::UpDown) != 0;
    // Only the stick leaving its dead zone counts, so a stick that rests off-centre
    // does not hold the choice on the joypad.
    bool stickMoved = stickOut && !stickOut_;
    stickOut_ = stickOut;
    if (device == InputDevice::Touch) return;
    bool keyboard = false, joypad = false;
    for (int k = int(Key::None) + 1; k < int(Key::Count); ++k) {
        if (!input.getKeyDown(Key(k))) continue;
        (k >= int(Key::JoypadA) ? joypad : keyboard) = true;
    }
    if (stickMoved) joypad = true;
    // Both in one frame: keep the current choice.
    if (keyboard && !joypad) device = InputDevice::Keyboard;
    else if (joypad && !keyboard) device = InputDevice::Joypad;
}

ActiveDevice& ActiveDevice::install(World& world, InputDevice first) {
    Input& input = Input::of(world);  // its pump hook goes first
    if (ActiveDevice* d = find(world)) {
        d->device = first;
        return *d;
    }
    ActiveDevice& d = world.setService(std::make_unique<ActiveDevice>());
    d.device = first;
    world.addHook(Phase::FrameStart, [&d, &input] { d.follow(input); }, &d);
    return d;
}

ActiveDevice* ActiveDevice::find(const World& world) { return world.service<ActiveDevice>(); }

}  // namespace sb

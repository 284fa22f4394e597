#pragma once
// Which device the desktop player is using. The app chooses the first one (--input);
// from then on the choice follows the player: a joypad button or a stick out of its
// dead zone moves to the joypad, a key back to the keyboard. Touch, where the mouse
// drives the on-screen controls, stays until changed in code. Touch devices install
// none, so game code that finds no ActiveDevice leaves its input source alone.
#include <optional>
#include <string_view>

namespace sb {

class Input;
class World;

enum class InputDevice { Keyboard, Joypad, Touch };

std::optional<InputDevice> inputDeviceFromName(std::string_view name);  // "keyboard", "joypad", "touch"
std::string_view inputDeviceName(InputDevice d);

class ActiveDevice {
public:
    InputDevice device = InputDevice::Keyboard;

    // Switch between keyboard and joypad on this frame's device input.
    void follow(const Input& input);

    // The world's service, following the world's input after every input pump.
    static ActiveDevice& install(World& world, InputDevice first);
    static ActiveDevice* find(const World& world);  // null before install

private:
    bool stickOut_ = false;  // a stick out of its dead zone last frame
};

}  // namespace sb

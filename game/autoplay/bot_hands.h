#pragma once
// The bot's hands on a device: each frame they turn an intent into the device events a
// player's fingers would make (keys held and let go, taps, touches on the on-screen
// controls, a click on a button) and deliver them through the world's Input.
#include <memory>

#include "engine/input/active_device.h"
#include "game/autoplay/bot_intent.h"

namespace sb { class Input; class World; }

class BotHands {
public:
    virtual ~BotHands() = default;
    virtual void play(const BotIntent& intent, sb::World& world, sb::Input& input) = 0;

    // The keyboard, or the touch controls for InputDevice::Touch (a joypad plays as the keyboard).
    static std::unique_ptr<BotHands> forDevice(sb::InputDevice device);
};

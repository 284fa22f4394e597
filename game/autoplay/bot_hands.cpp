/*
 * Hands out touch controls for a touch device and the keyboard for every other device.
 */
#include "game/autoplay/bot_hands.h"

#include "game/autoplay/keyboard_hands.h"
#include "game/autoplay/touch_hands.h"

std::unique_ptr<BotHands> BotHands::forDevice(sb::InputDevice device) {
    if (device == sb::InputDevice::Touch) return std::make_unique<TouchHands>();
    return std::make_unique<KeyboardHands>();
}

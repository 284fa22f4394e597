/*
 * Checks how the device in use is chosen, first by the command line and then by what the player
 * touches. Events go into an Input, and ActiveDevice reads that Input once a frame to decide
 * whether to switch. The remaining tests cover the device names and the errors for a bad option.
 */
#include <gtest/gtest.h>

#include "engine/input/active_device.h"
#include "engine/input/input.h"
#include "engine/platform/options.h"

using namespace sb;

namespace {

TEST(InputActiveDevice, FollowsKeysButtonsAndTheStickLeavingItsDeadZone) {
    Input in;
    ActiveDevice d;
    // The order matters: beginFrame clears the last frame's key edges, the events set new ones,
    // and follow then reads them.
    auto frame = [&](std::initializer_list<DeviceEvent> events) {
        in.beginFrame();
        for (const auto& e : events) in.apply(e);
        d.follow(in);
        return d.device;
    };
    EXPECT_EQ(frame({DeviceEvent::keyDown(Key::JoypadStart)}), InputDevice::Joypad);
    EXPECT_EQ(frame({DeviceEvent::keyDown(Key::Space)}), InputDevice::Keyboard);
    EXPECT_EQ(frame({DeviceEvent::axisMoved(JoypadAxis::UpDown, 0.1f)}), InputDevice::Keyboard) << "inside the dead zone";
    EXPECT_EQ(frame({DeviceEvent::axisMoved(JoypadAxis::UpDown, 0.9f)}), InputDevice::Joypad);
    // The stick still reads 0.9 from the frame before, since axes hold their value. Leaving the
    // dead zone is what counts, not staying outside it.
    EXPECT_EQ(frame({DeviceEvent::keyDown(Key::A)}), InputDevice::Keyboard) << "a resting stick does not hold the joypad";
    EXPECT_EQ(frame({}), InputDevice::Keyboard);
    EXPECT_EQ(frame({DeviceEvent::keyDown(Key::JoypadB), DeviceEvent::keyDown(Key::B)}), InputDevice::Keyboard)
        << "both at once keep the choice";

    // Touch is set by hand here, and a joypad press does not move the choice away from it.
    d.device = InputDevice::Touch;
    EXPECT_EQ(frame({DeviceEvent::keyDown(Key::JoypadA)}), InputDevice::Touch);
}

TEST(InputActiveDevice, NamesForTheCommandLine) {
    for (InputDevice dev : {InputDevice::Keyboard, InputDevice::Joypad, InputDevice::Touch})
        EXPECT_EQ(inputDeviceFromName(inputDeviceName(dev)), dev);
    EXPECT_EQ(inputDeviceFromName("mouse"), std::nullopt);
    // Names are matched exactly, including case.
    EXPECT_EQ(inputDeviceFromName("Keyboard"), std::nullopt);
}

TEST(InputActiveDevice, CommandLineChoosesTheFirstDevice) {
    auto parse = [](std::initializer_list<const char*> args) {
        // The program's name comes first, as in a real argv, so the options start at index 1.
        std::vector<const char*> argv{"sidebrawl"};
        argv.insert(argv.end(), args);
        return parseOptions(int(argv.size()), argv.data());
    };
    EXPECT_EQ(parse({}).options.input, "keyboard");
    EXPECT_EQ(parse({"--input", "joypad"}).options.input, "joypad");
    EXPECT_EQ(parse({"--input", "touch"}).options.input, "touch");
    auto bad = parse({"--input", "mouse"});
    ASSERT_EQ(bad.errors.size(), 1u);
    EXPECT_EQ(bad.errors[0], "--input expects keyboard, joypad or touch, got 'mouse'");
    auto missing = parse({"--input"});
    ASSERT_EQ(missing.errors.size(), 1u);
    EXPECT_EQ(missing.errors[0], "--input needs a device");
}

}  // namespace

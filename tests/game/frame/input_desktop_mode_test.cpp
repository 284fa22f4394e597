/*
 * Tests how DesktopInputMode keeps the InputManager beside it on the device the player is using. A
 * test installs an ActiveDevice in the world, builds the manager, then feeds keys or stick through
 * a Feed and runs frames, and the Listener records what the manager raised. The device has to be
 * installed first, because the mode is read from it as soon as the components are added.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/active_device.h"
#include "game/frame/desktop_input_mode.h"
#include "game/frame/input_manager.h"
#include "tests/game/frame/input_test_support.h"

using namespace inputtest;
using sb::Key;

namespace {

// The desktop app installs the active device before the first scene loads.
InputManager* desktopManager(sb::World& world) {
    sb::SceneObject* o = world.create("InputManager");
    auto* m = o->add<InputManager>();
    m->keyBoardControls = {bind("Punch", Key::J), bind("Right", Key::RightArrow)};
    m->joypadControls = {bind("Jump", Key::JoypadA, INPUTTYPE::JOYPAD)};
    // Works on the InputManager of the same object, so the manager is added first.
    o->add<DesktopInputMode>();
    return m;
}

// True if the action was pressed in exactly that frame. Numbers start at 1 with the first
// world.frame(), so a press raised a frame late is not accepted.
bool raised(const Listener& l, long frame, const char* action) {
    for (const auto& a : l.actions)
        if (a.frame == frame && a.action == action && a.state == BUTTONSTATE::PRESS) return true;
    return false;
}

TEST(InputManagerDesktop, FollowsTheDeviceInUseWithoutLosingThePressThatSwitched) {
    sb::World world;
    Feed& feed = attachFeed(world);
    sb::ActiveDevice::install(world, sb::InputDevice::Keyboard);
    InputManager* m = desktopManager(world);
    EXPECT_EQ(m->inputType, INPUTTYPE::KEYBOARD) << "the desktop device, from the first screen shown";
    Listener listener(world);

    feed.tap(Key::J);
    world.frame(0.02f);
    EXPECT_EQ(m->inputType, INPUTTYPE::KEYBOARD);
    EXPECT_TRUE(raised(listener, 1, "Punch"));

    feed.tap(Key::JoypadA);
    world.frame(0.02f);
    EXPECT_EQ(m->inputType, INPUTTYPE::JOYPAD);
    EXPECT_TRUE(raised(listener, 2, "Jump")) << "the switching press is polled in its own frame";

    feed.tap(Key::J);
    world.frame(0.02f);
    EXPECT_EQ(m->inputType, INPUTTYPE::KEYBOARD);
    EXPECT_TRUE(raised(listener, 3, "Punch"));

    feed.stick(-1, 0);
    world.frame(0.02f);
    EXPECT_EQ(m->inputType, INPUTTYPE::JOYPAD);
    EXPECT_EQ(listener.directions.back().dir, (sb::Vec2{-1, 0}));

    // The stick stays out; a key still takes the keyboard back.
    feed.down(Key::RightArrow);
    world.frame(0.02f);
    EXPECT_EQ(m->inputType, INPUTTYPE::KEYBOARD);
    // Right can only come from the key: the stick is still at -1, and a joypad pass would have
    // given (-1, 0).
    EXPECT_EQ(listener.directions.back().dir, (sb::Vec2{1, 0}));
}

TEST(InputManagerDesktop, StartsOnTheChosenDeviceAndTouchStaysTouch) {
    {
        sb::World world;
        attachFeed(world);
        sb::ActiveDevice::install(world, sb::InputDevice::Joypad);
        InputManager* m = desktopManager(world);
        world.frame(0.02f);
        EXPECT_EQ(m->inputType, INPUTTYPE::JOYPAD);
    }
    sb::World world;
    Feed& feed = attachFeed(world);
    sb::ActiveDevice::install(world, sb::InputDevice::Touch);
    InputManager* m = desktopManager(world);
    // With a listener present, silence below is due to touch mode and not to a skipped polling
    // pass.
    Listener listener(world);
    feed.tap(Key::J);
    feed.tap(Key::JoypadA);
    feed.stick(1, 0);
    world.runFrames(2);
    EXPECT_EQ(m->inputType, INPUTTYPE::TOUCHSCREEN);
    EXPECT_TRUE(listener.actions.empty());
}

TEST(InputManagerDesktop, WithoutAManagerNextToItReportsOnce) {
    sb::World world;
    sb::ActiveDevice::install(world, sb::InputDevice::Keyboard);
    sb::LogCapture log;
    world.create("Stray")->add<DesktopInputMode>();
    // Three frames but one error: the missing manager must not be reported again each frame.
    world.runFrames(3);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_TRUE(log.containsError("DesktopInputMode: no InputManager on \"Stray\""));
}

}  // namespace

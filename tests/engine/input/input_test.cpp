/*
 * Drives Input directly with device events and checks what game code can read from it during and
 * after a frame. beginFrame starts a frame by clearing key edges and pointer events, while held
 * keys, axis values and the positions of pointers still down carry over. Events take effect as
 * soon as they are applied. The last test leaves the pumping to a World, which polls its input
 * sources once a frame.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

using namespace sb;
using T = DeviceEvent::Type;

namespace {

TEST(InputKeys, DownHeldAndUpFollowTheFrames) {
    Input in;
    in.beginFrame();
    in.apply(DeviceEvent::keyDown(Key::Space));
    in.apply(DeviceEvent::keyDown(Key::Space));  // OS key repeat
    EXPECT_TRUE(in.getKeyDown(Key::Space));
    EXPECT_TRUE(in.getKey(Key::Space));
    EXPECT_FALSE(in.getKeyUp(Key::Space));
    EXPECT_TRUE(in.anyKeyDown());

    in.beginFrame();
    in.apply(DeviceEvent::keyDown(Key::Space));
    EXPECT_FALSE(in.getKeyDown(Key::Space)) << "repeat while held is no new press";
    EXPECT_TRUE(in.getKey(Key::Space));

    in.beginFrame();
    in.apply(DeviceEvent::keyUp(Key::Space));
    EXPECT_TRUE(in.getKeyUp(Key::Space));
    EXPECT_FALSE(in.getKey(Key::Space));

    // Tapped within one frame: both edges, not held.
    in.beginFrame();
    in.apply(DeviceEvent::keyDown(Key::JoypadA));
    in.apply(DeviceEvent::keyUp(Key::JoypadA));
    EXPECT_TRUE(in.getKeyDown(Key::JoypadA));
    EXPECT_TRUE(in.getKeyUp(Key::JoypadA));
    EXPECT_FALSE(in.getKey(Key::JoypadA));

    in.beginFrame();
    EXPECT_FALSE(in.getKeyDown(Key::JoypadA));
    EXPECT_FALSE(in.getKeyUp(Key::JoypadA));
    in.apply(DeviceEvent::keyUp(Key::B));
    EXPECT_FALSE(in.getKeyUp(Key::B)) << "a release without a press";
    EXPECT_FALSE(in.getKey(Key::None));
    // A value outside the known keys reads as not held, so a bad cast must not index past the key
    // table.
    EXPECT_FALSE(in.getKey(Key(9999)));

    in.apply(DeviceEvent::keyDown(Key::Escape));
    // Escape doubles as the back button.
    EXPECT_TRUE(in.backPressed());
}

TEST(InputKeys, NamesRoundTripForContent) {
    for (Key k : {Key::A, Key::Alpha7, Key::F11, Key::LeftArrow, Key::Space, Key::JoypadStart, Key::JoypadDpadRight})
        EXPECT_EQ(keyFromName(keyName(k)), k) << keyName(k);
    // An unknown name gives an empty result, so content with a wrong key name can be told apart
    // from a valid one.
    EXPECT_EQ(keyFromName("Spacebar"), std::nullopt);
}

TEST(InputAxes, DeadZoneAndNamedAxes) {
    Input in;
    struct Case { float raw, expected; };
    // Values up to 0.19 read as 0, and the rest is stretched to reach 1: (0.595 - 0.19) / 0.81 =
    // 0.5. The sign is kept, and 1.5 is clamped to 1.
    for (Case c : {Case{0, 0}, Case{0.1f, 0}, Case{-0.19f, 0}, Case{0.595f, 0.5f}, Case{-1, -1}, Case{1.5f, 1}}) {
        in.apply(DeviceEvent::axisMoved(JoypadAxis::LeftRight, c.raw));
        EXPECT_NEAR(in.getAxis("Joypad Left-Right"), c.expected, 1e-3) << "raw " << c.raw;
    }
    in.apply(DeviceEvent::axisMoved(JoypadAxis::UpDown, 1));
    EXPECT_NEAR(in.getAxis("Joypad Up-Down"), 1, 1e-6);
    in.beginFrame();
    EXPECT_NEAR(in.getAxis("Joypad Up-Down"), 1, 1e-6) << "axes hold their value across frames";

    LogCapture log;
    EXPECT_EQ(in.getAxis("Horizontal"), 0);
    // Asked twice on purpose: an unknown axis reads 0 both times but is logged once, so polling it
    // each frame does not flood the log.
    EXPECT_EQ(in.getAxis("Horizontal"), 0);
    EXPECT_EQ(log.errors().size(), 1u) << "one line per unknown name";
    EXPECT_TRUE(log.containsError("'Horizontal'"));
}

TEST(InputPointers, EventsCarryIdsAndPositionsForOneFrame) {
    Input in;
    in.beginFrame();
    in.apply(DeviceEvent::pointerEvent(T::PointerDown, 1, {10, 20}));
    in.apply(DeviceEvent::pointerEvent(T::PointerDown, 2, {300, 40}));
    in.apply(DeviceEvent::pointerEvent(T::PointerMove, 1, {15, 25}));
    ASSERT_EQ(in.pointerEvents().size(), 3u);
    EXPECT_EQ(in.pointerEvents()[1].id, 2);
    EXPECT_EQ(in.pointerEvents()[2].kind, PointerEvent::Kind::Move);
    EXPECT_EQ(in.pointerPosition(1), (Vec2{15, 25}));
    in.beginFrame();
    EXPECT_TRUE(in.pointerEvents().empty());
    // The finger's position is dropped at the next beginFrame, not at once, so the frame of the
    // release can still use the event.
    in.apply(DeviceEvent::pointerEvent(T::PointerUp, 1, {16, 26}));
    EXPECT_EQ(in.pointerEvents()[0].kind, PointerEvent::Kind::Up);
    in.beginFrame();
    EXPECT_EQ(in.pointerPosition(1), std::nullopt) << "a lifted finger is gone";
    EXPECT_EQ(in.pointerPosition(2), (Vec2{300, 40}));
    // Pointer 0 has a position from a move alone, without being pressed first.
    in.apply(DeviceEvent::pointerEvent(T::PointerMove, 0, {5, 5}));
    in.beginFrame();
    EXPECT_EQ(in.pointerPosition(0), (Vec2{5, 5})) << "the mouse keeps its place";
}

TEST(InputFocus, LosingFocusReleasesHeldKeysAndTellsListeners) {
    Input in;
    std::vector<bool> heard;
    in.onFocusChanged.subscribe([&](bool gained) { heard.push_back(gained); });
    // Pressed before beginFrame, so D is held from an earlier frame when focus goes.
    in.apply(DeviceEvent::keyDown(Key::D));
    in.beginFrame();
    in.apply(DeviceEvent::of(T::FocusLost));
    // The second loss in a row is ignored: listeners hear false once.
    in.apply(DeviceEvent::of(T::FocusLost));
    EXPECT_FALSE(in.hasFocus());
    EXPECT_TRUE(in.focusLostThisFrame());
    EXPECT_FALSE(in.getKey(Key::D));
    // The forced release shows as an ordinary key up, so code waiting for one is not left hanging.
    EXPECT_TRUE(in.getKeyUp(Key::D));
    in.beginFrame();
    EXPECT_FALSE(in.focusLostThisFrame());
    in.apply(DeviceEvent::of(T::FocusGained));
    EXPECT_TRUE(in.focusGainedThisFrame());
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

TEST(InputWorld, TheWorldPumpsSourcesAtFrameStart) {
    // Notes the time of each poll and presses K on the second one.
    struct Tap : InputSource {
        void poll(double now, Input& in) override {
            times.push_back(now);
            if (times.size() == 2) in.apply(DeviceEvent::keyDown(Key::K));
        }
        std::vector<double> times;
    };
    World w;
    Input& in = Input::of(w);
    // A world has one Input, and asking again returns the same object.
    EXPECT_EQ(&Input::of(w), &in);
    auto tap = std::make_unique<Tap>();
    Tap* t = tap.get();
    in.addSource(std::move(tap));
    bool seenInUpdate = false;
    // The press is visible for one frame, so the hook remembers having seen it.
    w.addHook(Phase::Render, [&] { seenInUpdate = seenInUpdate || in.getKeyDown(Key::K); });
    w.runFrames(3, 0.5f);
    ASSERT_EQ(t->times.size(), 3u);
    // The clock has already moved on by one step of 0.5 s at the first poll, so polls come at 0.5,
    // 1.0 and 1.5.
    EXPECT_DOUBLE_EQ(t->times[0], 0.5);
    EXPECT_DOUBLE_EQ(t->times[2], 1.5);
    EXPECT_TRUE(seenInUpdate);
    // K went down in the second frame, so its edge is gone after the third, although the key is
    // still held.
    EXPECT_FALSE(in.getKeyDown(Key::K));
}

}  // namespace

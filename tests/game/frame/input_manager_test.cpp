/*
 * Tests how InputManager turns touch, keyboard and joypad input into action events, direction
 * events and the Defend flag. Tests feed raw keys or stick positions, run a frame, and read what a
 * Listener recorded; touch input is instead passed straight to the manager's touch methods. The
 * inputType field picks which device is polled. Polling needs an action listener in the world, so
 * one must exist before the frames that are checked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/object_template.h"
#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/frame/input_manager.h"
#include "tests/game/frame/input_test_support.h"

using namespace inputtest;
using sb::Key;

namespace {

// A world with one manager switched to `mode` after its activation, as the desktop does.
struct Rig {
    explicit Rig(INPUTTYPE mode = INPUTTYPE::KEYBOARD) {
        manager = world.create("InputManager")->add<InputManager>();
        manager->inputType = mode;
    }
    // Must stay above feed: members are initialised in the order they are declared, and feed is
    // attached to this world. Both are ready when the constructor body adds the manager.
    sb::World world;
    Feed& feed = attachFeed(world);
    InputManager* manager = nullptr;
};

// The order matters: with Left and Right both held, the later entry decides, so Right has to
// follow Left for the test that expects (1, 0).
std::vector<std::shared_ptr<InputControl>> directionKeys() {
    return {bind("Left", Key::LeftArrow), bind("Right", Key::RightArrow), bind("Up", Key::UpArrow),
            bind("Down", Key::DownArrow)};
}

TEST(InputManager, TheShippedTemplatePlaysByTouchFromTheFirstFrame) {
    auto tmpl = sb::Resources::load<sb::ObjectTemplate>("InputManager");
    ASSERT_NE(tmpl, nullptr) << "content/InputManager.json must load as a template";
    sb::World world;
    Feed& feed = attachFeed(world);
    // Listens from before the manager exists, so an event raised on its activation would be caught
    // too.
    Listener listener(world);
    InputManager* m = sb::instantiate(world, *tmpl)->get<InputManager>();
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->keyBoardControls.empty());
    EXPECT_FALSE(m->joypadControls.empty());
    EXPECT_EQ(m->inputType, INPUTTYPE::TOUCHSCREEN);

    feed.down(Key::J);
    feed.down(Key::JoypadA);
    feed.stick(1, 0);
    world.runFrames(3);
    EXPECT_EQ(m->inputType, INPUTTYPE::TOUCHSCREEN) << "no desktop device here, so nothing overrides touch";
    EXPECT_TRUE(listener.actions.empty());
    EXPECT_TRUE(listener.directions.empty());
}

TEST(InputManager, TheShippedBindingsDriveActionsDirectionAndDefend) {
    auto tmpl = sb::Resources::load<sb::ObjectTemplate>("InputManager");
    ASSERT_NE(tmpl, nullptr);
    sb::World world;
    Feed& feed = attachFeed(world);
    Listener listener(world);
    InputManager* m = sb::instantiate(world, *tmpl)->get<InputManager>();
    ASSERT_NE(m, nullptr);

    m->inputType = INPUTTYPE::KEYBOARD;
    feed.tap(Key::J);
    feed.down(Key::LeftArrow);
    // W is a second key for Up in the shipped list. With the left arrow it gives (-1, 1), which
    // stays unscaled on the keyboard.
    feed.down(Key::W);
    feed.down(Key::L);
    world.frame(1.0f / 60);
    ASSERT_FALSE(listener.directions.empty());
    EXPECT_EQ(listener.directions.back().dir, (sb::Vec2{-1, 1})) << "arrows and WASD mix";
    EXPECT_TRUE(InputManager::defendKeyDown(world));
    bool punched = false;
    // Searches the recorded events, since the other keys held in this frame raise presses of their
    // own.
    for (const auto& a : listener.actions) punched |= a.action == "Punch" && a.state == BUTTONSTATE::PRESS;
    EXPECT_TRUE(punched);
    feed.up(Key::L);
    world.frame(1.0f / 60);
    EXPECT_FALSE(InputManager::defendKeyDown(world));

    // Each list may bind "Defend" once only: a second binding would overwrite the flag.
    m->inputType = INPUTTYPE::JOYPAD;
    feed.down(Key::JoypadLeftShoulder);
    world.frame(1.0f / 60);
    EXPECT_TRUE(InputManager::defendKeyDown(world)) << "the shoulder holds defend";
}

TEST(InputManager, TouchDefendPressAndReleaseFollowTheTouch) {
    Rig rig(INPUTTYPE::TOUCHSCREEN);
    {
        // The inner block ends the listener's life, so the calls after it run with nobody
        // listening.
        Listener listener(rig.world);
        rig.manager->OnTouchScreenInputEvent("Defend", BUTTONSTATE::PRESS);
        EXPECT_TRUE(InputManager::defendKeyDown(rig.world));
        rig.manager->OnTouchScreenInputEvent("Punch", BUTTONSTATE::RELEASE);
        EXPECT_TRUE(InputManager::defendKeyDown(rig.world)) << "only \"Defend\" moves the flag";
        rig.manager->OnTouchScreenInputEvent("Defend", BUTTONSTATE::RELEASE);
        EXPECT_FALSE(InputManager::defendKeyDown(rig.world));
        // The Punch release counts as well: it leaves the flag alone but is still passed on as an
        // event.
        ASSERT_EQ(listener.actions.size(), 3u);
        EXPECT_EQ(listener.actions[0].action, "Defend");
        EXPECT_EQ(listener.actions[0].state, BUTTONSTATE::PRESS);
        EXPECT_EQ(listener.actions[2].action, "Defend");
        EXPECT_EQ(listener.actions[2].state, BUTTONSTATE::RELEASE);
    }
    // Nobody listening: nothing is raised, but the flag still follows the touch.
    rig.manager->OnTouchScreenInputEvent("Defend", BUTTONSTATE::PRESS);
    EXPECT_TRUE(InputManager::defendKeyDown(rig.world));
    rig.manager->OnTouchScreenInputEvent("Defend", BUTTONSTATE::HOLD);
    EXPECT_FALSE(InputManager::defendKeyDown(rig.world)) << "any state but PRESS clears it";
}

TEST(InputManager, TouchJoystickGivesUnitDirections) {
    struct Case { sb::Vec2 in, out; };
    // Any usable input is scaled to length 1: (-3, 4) has length 5 and becomes (-0.6, 0.8). The
    // last rows bracket the cutoff for tiny input: 0.00002 still gives a full direction, while
    // 0.000005 gives zero.
    const Case cases[] = {
        {{5, 0}, {1, 0}},        {{100, 0}, {1, 0}},   {{-3, 4}, {-0.6f, 0.8f}},
        {{0.2f, 0.2f}, {0.70710678f, 0.70710678f}},    {{0.00002f, 0}, {1, 0}},
        {{0.000005f, 0}, {0, 0}}, {{0, 0}, {0, 0}},
    };
    Rig rig(INPUTTYPE::TOUCHSCREEN);
    Listener listener(rig.world);
    for (const Case& c : cases) {
        rig.manager->OnTouchScreenJoystickEvent(c.in);
        ASSERT_FALSE(listener.directions.empty());
        const Direction& d = listener.directions.back();
        EXPECT_NEAR(d.dir.x, c.out.x, 1e-5f) << c.in.x << ", " << c.in.y;
        EXPECT_NEAR(d.dir.y, c.out.y, 1e-5f) << c.in.x << ", " << c.in.y;
        EXPECT_FALSE(d.doubleTap);
    }
    // Zero directions are raised too, so seven inputs give seven events. A receiver can thus see
    // the stick return to rest.
    EXPECT_EQ(listener.directions.size(), std::size(cases));
}

// A second press is a double tap only if it comes less than 0.3 s after the first and no other
// action was pressed between. Exactly 0.3 s is already too late.
TEST(InputManager, KeyboardDoubleTapNeedsTheSameActionWithinTheWindow) {
    struct Case { const char* name; float gap; bool punchBetween; bool doubleTap; };
    const Case cases[] = {
        {"0.29 s apart", 0.29f, false, true},
        {"0.3 s apart", 0.3f, false, false},
        {"0.31 s apart", 0.31f, false, false},
        {"a punch between", 0.2f, true, false},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.manager->keyBoardControls = {bind("Punch", Key::J), bind("Right", Key::RightArrow)};
        Listener listener(rig.world);
        rig.feed.tap(Key::RightArrow);
        // The first press is seen here. The gaps below stay under the 1/3 s limit, so a single
        // frame can cover one in full.
        rig.world.frame(0.25f);  // frames longer than 1/3 s are cut short
        if (c.punchBetween) {
            rig.feed.tap(Key::J);
            // The gap is split over two frames, so the second Right still comes 0.2 s after the
            // first. That is inside the window, which leaves the punch as the only reason to
            // refuse the double tap.
            rig.world.frame(c.gap / 2);
            rig.feed.down(Key::RightArrow);
            rig.world.frame(c.gap / 2);
        } else {
            rig.feed.down(Key::RightArrow);
            rig.world.frame(c.gap);
        }
        rig.world.frame(0.01f);  // held on: no new press, no double tap
        ASSERT_GE(listener.directions.size(), 3u) << c.name;
        const auto& d = listener.directions;
        // One direction is raised per frame and the last frame only holds the key, so the second
        // press is next to last, whether three frames ran or four.
        const Direction& second = d[d.size() - 2];
        EXPECT_EQ(second.dir, (sb::Vec2{1, 0})) << c.name;
        EXPECT_EQ(second.doubleTap, c.doubleTap) << c.name;
        for (size_t i = 0; i + 2 < d.size(); ++i) EXPECT_FALSE(d[i].doubleTap) << c.name << ", event " << i;
        EXPECT_FALSE(d.back().doubleTap) << c.name;
        EXPECT_EQ(rig.manager->lastInputAction, "Right") << c.name;
    }
}

TEST(InputManager, DoubleTapBoundaryHoldsAtAnyPointOfPlay) {
    // Presses at decimal clock times, as a player sees them: 1.8 - 1.5 is not a hair under 0.3.
    struct Case { double first; double gap; bool doubleTap; };
    // Rounding is the point of these rows. In doubles, 61 - 60.7 comes out slightly below 0.3, so
    // a bare "less than 0.3" would accept a gap that must be refused, while 0.299 must still pass
    // however late the clock is.
    const Case cases[] = {
        {1.5, 0.299, true},    {1.5, 0.3, false},
        {60.7, 0.299, true},   {60.7, 0.3, false},
        {3600.1, 0.299, true}, {3600.1, 0.3, false},  // after an hour of play
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.manager->keyBoardControls = {bind("Right", Key::RightArrow)};
        Listener listener(rig.world);
        auto pressAt = [&](double t) {
            // Sets the clock directly, and the zero-length frame then polls without moving it.
            rig.world.time().time = t;
            rig.feed.tap(Key::RightArrow);
            rig.world.frame(0);  // the press is seen at exactly t
        };
        pressAt(c.first);
        pressAt(c.first + c.gap);
        ASSERT_EQ(listener.directions.size(), 2u);
        EXPECT_FALSE(listener.directions[0].doubleTap);
        EXPECT_EQ(listener.directions[1].doubleTap, c.doubleTap) << c.first << " s, then " << c.gap << " s later";
    }
}

TEST(InputManager, KeyboardDirectionComesFromHeldKeysUnscaled) {
    struct Case { std::vector<Key> held; sb::Vec2 dir; };
    // Opposite keys don't cancel out: the entry later in the list overwrites the same axis.
    // Diagonals keep both full values, unlike touch and stick directions, which are scaled to
    // length 1.
    const Case cases[] = {
        {{Key::LeftArrow, Key::UpArrow}, {-1, 1}},
        {{Key::RightArrow, Key::DownArrow}, {1, -1}},
        {{Key::LeftArrow, Key::RightArrow}, {1, 0}},  // the later binding wins
        {{Key::DownArrow}, {0, -1}},
        {{}, {0, 0}},
    };
    Rig rig;
    rig.manager->keyBoardControls = directionKeys();
    Listener listener(rig.world);
    for (const Case& c : cases) {
        for (Key k : c.held) rig.feed.down(k);
        rig.world.frame(0.02f);
        // The direction follows the held state and not the press, so it must last into a frame
        // without a new press.
        rig.world.frame(0.02f);  // still held a frame later
        ASSERT_FALSE(listener.directions.empty());
        EXPECT_EQ(listener.directions.back().dir, c.dir);
        for (Key k : c.held) rig.feed.up(k);
        rig.world.frame(0.02f);
        EXPECT_EQ(listener.directions.back().dir, (sb::Vec2{0, 0})) << "released";
    }
}

TEST(InputManager, KeyboardPassRaisesPressAndReleaseAndHoldsDefend) {
    Rig rig;
    rig.manager->keyBoardControls = {bind("Defend", Key::L), bind("Jump", Key::Space)};
    Listener listener(rig.world);
    rig.feed.down(Key::L);
    rig.world.frame(0.02f);
    EXPECT_TRUE(InputManager::defendKeyDown(rig.world));
    // Defend stays up while L is held, but the hold adds no event: only the press and the release
    // are among the four counted below.
    rig.world.frame(0.02f);
    EXPECT_TRUE(InputManager::defendKeyDown(rig.world));
    rig.feed.up(Key::L);
    // A tap goes down and up before one frame, which must raise both PRESS and RELEASE. Events
    // follow the list order, so Defend's release comes before Jump's pair.
    rig.feed.tap(Key::Space);
    rig.world.frame(0.02f);
    EXPECT_FALSE(InputManager::defendKeyDown(rig.world));
    ASSERT_EQ(listener.actions.size(), 4u);
    const std::pair<const char*, BUTTONSTATE> expected[] = {
        {"Defend", BUTTONSTATE::PRESS}, {"Defend", BUTTONSTATE::RELEASE},
        {"Jump", BUTTONSTATE::PRESS}, {"Jump", BUTTONSTATE::RELEASE}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(listener.actions[i].action, expected[i].first) << i;
        EXPECT_EQ(listener.actions[i].state, expected[i].second) << i;
    }
    // Three frames ran with no direction key bound, and each still raised a direction, here a zero
    // one.
    EXPECT_EQ(listener.directions.size(), 3u) << "one direction event per frame";
}

TEST(InputManager, PollingPassesStayQuietWithoutActionListeners) {
    for (INPUTTYPE mode : {INPUTTYPE::KEYBOARD, INPUTTYPE::JOYPAD}) {
        Rig rig(mode);
        rig.manager->keyBoardControls = {bind("Left", Key::LeftArrow), bind("Defend", Key::L)};
        rig.manager->joypadControls = {bind("Defend", Key::JoypadLeftShoulder, INPUTTYPE::JOYPAD)};
        // The flags choose what is listened to, actions first and then directions. A direction
        // listener alone doesn't start the polling pass, so neither directions nor the Defend flag
        // may change, although keys and stick are held.
        Listener directionsOnly(rig.world, false, true);
        rig.feed.down(Key::LeftArrow);
        rig.feed.down(Key::L);
        rig.feed.down(Key::JoypadLeftShoulder);
        rig.feed.stick(1, 0);
        rig.world.runFrames(2);
        EXPECT_TRUE(directionsOnly.directions.empty()) << int(mode);
        EXPECT_FALSE(InputManager::defendKeyDown(rig.world)) << int(mode);

        // Nothing new is fed here. The action listener alone lets the next frame poll the input
        // still held, and the first listener then gets its direction.
        Listener actions(rig.world, true, false);
        rig.world.frame(1.0f / 60);
        ASSERT_EQ(directionsOnly.directions.size(), 1u) << int(mode);
        // Both devices are in use at once, pointing opposite ways, so the sign shows which one was
        // polled.
        sb::Vec2 expected = mode == INPUTTYPE::KEYBOARD ? sb::Vec2{-1, 0} : sb::Vec2{1, 0};
        EXPECT_EQ(directionsOnly.directions[0].dir, expected) << int(mode);
        EXPECT_TRUE(InputManager::defendKeyDown(rig.world)) << int(mode);
    }
}

TEST(InputManager, JoypadPassRaisesPressesOnlyAndAUnitStick) {
    Rig rig(INPUTTYPE::JOYPAD);
    rig.manager->keyBoardControls = {bind("Kick", Key::K)};
    rig.manager->joypadControls = {bind("Punch", Key::JoypadX, INPUTTYPE::JOYPAD),
                                   bind("Defend", Key::JoypadLeftShoulder, INPUTTYPE::JOYPAD)};
    Listener listener(rig.world);

    rig.feed.down(Key::JoypadX);
    rig.feed.down(Key::K);  // a keyboard binding: not polled in joypad mode
    rig.world.frame(0.02f);
    rig.feed.up(Key::JoypadX);
    rig.feed.down(Key::JoypadLeftShoulder);
    // Released and pressed again between two frames, so frame 2 counts a new Punch press.
    rig.feed.down(Key::JoypadX);
    rig.world.frame(0.02f);
    EXPECT_TRUE(InputManager::defendKeyDown(rig.world));
    rig.feed.up(Key::JoypadLeftShoulder);
    rig.feed.up(Key::JoypadX);
    rig.world.frame(0.02f);
    EXPECT_FALSE(InputManager::defendKeyDown(rig.world));
    struct Seen { long frame; const char* action; };
    // In frame 2 Punch comes before Defend, although Defend's button was fed first: events follow
    // the binding list. Frame 3 lets go of both buttons and raises nothing, yet the Defend flag
    // drops.
    const Seen expected[] = {{1, "Punch"}, {2, "Punch"}, {2, "Defend"}};
    ASSERT_EQ(listener.actions.size(), std::size(expected)) << "no RELEASE from the joypad, no keyboard";
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(listener.actions[i].frame, expected[i].frame) << i;
        EXPECT_EQ(listener.actions[i].action, expected[i].action) << i;
        EXPECT_EQ(listener.actions[i].state, BUTTONSTATE::PRESS) << i;
    }

    struct Case { float x, y; sb::Vec2 dir; };
    // Outside the dead zone how far the stick is pushed doesn't matter: 0.3 to the right gives a
    // full (1, 0), and (0.6, 0.6) is scaled to length 1.
    const Case cases[] = {{0.6f, 0.6f, {0.70710678f, 0.70710678f}}, {-1, 0, {-1, 0}},
                          {0.3f, 0, {1, 0}}, {0.1f, -0.15f, {0, 0}}};  // the last inside the dead zone
    for (const Case& c : cases) {
        rig.feed.stick(c.x, c.y);
        rig.world.frame(0.02f);
        const Direction& d = listener.directions.back();
        EXPECT_NEAR(d.dir.x, c.dir.x, 1e-5f) << c.x << ", " << c.y;
        EXPECT_NEAR(d.dir.y, c.dir.y, 1e-5f) << c.x << ", " << c.y;
        EXPECT_FALSE(d.doubleTap);
    }
}

TEST(InputManager, DetectorStateBelongsToEachManager) {
    Rig rig;
    InputManager* other = rig.world.create("Other")->add<InputManager>();
    // Moves the clock to 0.1 s. The calls below all happen at that moment, so the second one on
    // the same manager has a gap of 0 s and counts as a double tap.
    rig.world.frame(0.1f);
    EXPECT_FALSE(rig.manager->DetectDoubleTap("Right"));
    EXPECT_TRUE(rig.manager->DetectDoubleTap("Right"));
    EXPECT_FALSE(other->DetectDoubleTap("Right")) << "a fresh manager has seen no press";
    // The refused call was still recorded, so it can be the first half of a later double tap.
    EXPECT_EQ(other->lastInputAction, "Right");
}

}  // namespace

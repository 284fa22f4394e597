/*
 * Drives a UIJoystick with a finger and checks the directions it sends, where its knob sits and
 * how the knob returns after release. Touch points are given from the stick's centre and turned
 * into window points for the event system; the stick moves its handle and sends directions through
 * the InputManager to the listener. The fixture wires the handle before the stick becomes active,
 * then runs one frame and clears the record, so the tests count only what their own touches cause.
 * The last test builds a stick without a handle instead.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "game/frame/ui_joystick.h"
#include "tests/game/frame/touch_test_support.h"

using namespace touchtest;

namespace {

struct JoystickTest : testing::Test {
    TouchWorld t;
    // Only directions matter here. It comes after t so that it unsubscribes before the world is
    // destroyed.
    inputtest::Listener heard{t.world, false, true};
    UIJoystick* stick = nullptr;
    sb::Vec2 centre{-300, -100};

    void SetUp() override {
        sb::SceneObject* base = t.element("Stick", centre, {200, 200});
        // The knob starts elsewhere in the tree; the stick takes it in.
        sb::SceneObject* knob = t.element("Knob", {0, 0}, {80, 80});
        base->setActive(false);  // set up whole, as content is
        stick = base->add<UIJoystick>();
        stick->handle = &sb::ui::RectTransform::of(*knob);
        base->setActive(true);
        EXPECT_EQ(knob->parent(), base);
        t.world.frame(kFrame);  // finds the manager
        // Drops whatever the setup frame sent, since the tests compare exact counts.
        heard.directions.clear();
    }
    sb::Vec2 knob() const { return stick->handle->anchoredPosition; }
    sb::Vec2 screen(sb::Vec2 fromCentre) const { return TouchWorld::at(centre + fromCentre); }
};

// Compares by component. A tolerance of 0 asks for exact equality, as the return test does for its
// zero directions.
void expectNear(sb::Vec2 got, sb::Vec2 want, float tolerance = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
}

struct TouchCase {
    const char* what;
    sb::Vec2 touch;      // from the base's centre
    sb::Vec2 direction;  // sent
    sb::Vec2 knob;       // where the knob ends
};
void PrintTo(const TouchCase& c, std::ostream* os) { *os << c.what; }

struct JoystickTouch : JoystickTest, testing::WithParamInterface<TouchCase> {};

// The knob's radius is 40. Within it the knob sits under the finger; beyond it the knob is cut
// back to 40 along the same line. The direction sent has length 1 either way, so touches 5 and 100
// to the right both send (1, 0). Only the dead centre, which has no direction, sends zero.
TEST_P(JoystickTouch, SendsAUnitDirectionAndKeepsTheKnobWithinTheRadius) {
    const TouchCase& c = GetParam();
    t.events->pointerDown(1, screen(c.touch));
    ASSERT_EQ(heard.directions.size(), 1u);
    expectNear(heard.directions[0].dir, c.direction);
    EXPECT_FALSE(heard.directions[0].doubleTap);
    expectNear(knob(), c.knob, 1e-3f);
    EXPECT_FALSE(stick->returnToStartPos);
    // Held still, nothing more goes out.
    t.world.runFrames(5, kFrame);
    EXPECT_EQ(heard.directions.size(), 1u);
}

// About 0.7071, each component of a diagonal of length 1. The far diagonal touch therefore leaves
// the knob at about (28.28, -28.28).
const float kDiag = std::sqrt(0.5f);
INSTANTIATE_TEST_SUITE_P(, JoystickTouch,
                         testing::Values(TouchCase{"5 right of the centre", {5, 0}, {1, 0}, {5, 0}},
                                         TouchCase{"100 right stops at the rim", {100, 0}, {1, 0}, {40, 0}},
                                         TouchCase{"3 down", {0, -3}, {0, -1}, {0, -3}},
                                         TouchCase{"diagonal inside", {-20, 20}, {-kDiag, kDiag}, {-20, 20}},
                                         TouchCase{"far diagonal at the base's corner", {90, -90}, {kDiag, -kDiag},
                                                   {40 * kDiag, -40 * kDiag}},
                                         TouchCase{"dead centre is no direction", {0, 0}, {0, 0}, {0, 0}}));

TEST_F(JoystickTest, TheKnobFollowsTheDragAtOnceAndTheDirectionTurnsWithIt) {
    t.events->pointerDown(1, screen({10, 0}));
    t.events->pointerMove(1, screen({12, 3}));  // below the drag threshold: still followed
    t.events->pointerMove(1, screen({0, 90}));  // out of the base: still the stick's finger
    // One direction for the touch and one for each move. The middle one, (12, 3) over its length
    // of 12.37, is about (0.970, 0.243).
    ASSERT_EQ(heard.directions.size(), 3u);
    expectNear(heard.directions[1].dir, sb::Vec2{12, 3}.normalized());
    expectNear(heard.directions[2].dir, {0, 1});
    expectNear(knob(), {0, 40});
    expectNear(stick->Coordinates(), {0, 1});
}

TEST_F(JoystickTest, ReleasedTheKnobGlidesBackSendingZeroEveryFrameUntilCentred) {
    t.events->pointerDown(1, screen({30, 0}));
    t.events->pointerUp(1, screen({30, 0}));
    heard.directions.clear();

    t.world.frame(kFrame);
    // A frame takes away 8/60 of the offset that is left, so 30 becomes 26 and then about 22.53.
    // After 60 frames about 0.006 remains, under the 0.01 checked below.
    expectNear(knob(), {30 * (1 - 8 * kFrame), 0});
    t.world.frame(kFrame);
    expectNear(knob(), {30 * (1 - 8 * kFrame) * (1 - 8 * kFrame), 0});
    t.world.runFrames(58, kFrame);
    EXPECT_LT(knob().length(), 0.01f);  // looks centred within a second
    // The 1 + 1 + 58 frames since the release sent one zero each.
    ASSERT_EQ(heard.directions.size(), 60u);
    for (const auto& d : heard.directions) expectNear(d.dir, {0, 0}, 0);

    // Once the offset is gone the stick falls quiet.
    t.world.runSeconds(30, kFrame);
    EXPECT_FALSE(stick->returnToStartPos);
    EXPECT_EQ(knob().length(), 0.0f);
    const size_t sent = heard.directions.size();
    t.world.runFrames(10, kFrame);
    EXPECT_EQ(heard.directions.size(), sent);
}

TEST_F(JoystickTest, ATouchDuringTheReturnEndsItAtOnce) {
    t.events->pointerDown(1, screen({-30, 0}));
    t.events->pointerUp(1, screen({-30, 0}));
    t.world.runFrames(3, kFrame);
    t.events->pointerDown(1, screen({0, 25}));
    // Cleared after the touch so that its own direction does not count. A return still running
    // would send zeros during the next five frames and pull the knob away from 25.
    heard.directions.clear();
    t.world.runFrames(5, kFrame);
    EXPECT_TRUE(heard.directions.empty());
    expectNear(knob(), {0, 25});
}

// Unlike the direction sent, Coordinates keeps the distance: 20 / 40 gives 0.5 and 39 / 40 gives
// 0.975, while 200 is held to 1.
TEST_F(JoystickTest, CoordinatesAreTheShareOfTheRadiusUpToTheRim) {
    t.events->pointerDown(1, screen({20, 0}));
    expectNear(stick->Coordinates(), {0.5f, 0});
    t.events->pointerMove(1, screen({0, -39}));
    expectNear(stick->Coordinates(), {0, -39.0f / 40});
    t.events->pointerMove(1, screen({-200, 0}));
    expectNear(stick->Coordinates(), {-1, 0});
}

TEST_F(JoystickTest, WithoutAnInputManagerTheKnobMovesButNothingIsSent) {
    t.world.destroyImmediate(&t.manager->object());
    // The stick found the manager during SetUp, so its pointer is cleared before the next frame
    // can use the destroyed object.
    stick->inputmanager = nullptr;
    t.world.frame(kFrame);
    t.events->pointerDown(1, screen({0, 60}));
    expectNear(knob(), {0, 40});
    t.events->pointerUp(1, screen({0, 60}));
    t.world.runFrames(10, kFrame);
    EXPECT_TRUE(heard.directions.empty());
    // The return does not depend on a manager: ten frames bring the knob from 40 to roughly 9.6.
    EXPECT_LT(knob().length(), 40.0f);
}

TEST(UIJoystick, WithoutAHandleSaysSoAndSendsOnlyTheCentre) {
    TouchWorld t;
    inputtest::Listener heard{t.world, false, true};
    // Set up before the stick is added, so the complaint is caught whether it comes on adding or
    // in the first frame.
    sb::LogCapture log;
    auto* stick = t.element("Stick", {0, 0}, {200, 200})->add<UIJoystick>();
    t.world.frame(kFrame);
    EXPECT_TRUE(log.containsError("UIJoystick on 'UI/Stick': no handle to move; the stick stays centred"));
    t.events->pointerDown(1, TouchWorld::at({50, 0}));
    // The touch is still answered with one event, but its direction is zero although the finger is
    // 50 to the right.
    ASSERT_EQ(heard.directions.size(), 1u);
    expectNear(heard.directions[0].dir, {0, 0});
    expectNear(stick->Coordinates(), {0, 0});
}

}  // namespace

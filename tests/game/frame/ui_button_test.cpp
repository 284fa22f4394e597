/*
 * Touches a UIButton at window points and checks the action events, the pressed look and the
 * defend flag that follow. A touch goes through the event system to the button, which sends its
 * action by way of the InputManager; the listener records it and got() turns the record into text
 * such as "Kick PRESS". A test calls makeButton before its first touch, because that builds the
 * button and runs the frame in which it looks for the manager.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/frame/ui_button.h"
#include "tests/game/frame/touch_test_support.h"

using namespace touchtest;

namespace {

struct ButtonTest : testing::Test {
    TouchWorld t;
    // Records actions only. It is declared after t so that it is destroyed first and can still
    // unsubscribe from a living world.
    inputtest::Listener heard{t.world, true, false};
    UIButton* button = nullptr;
    sb::SceneObject* pressedLook = nullptr;
    sb::Vec2 centre{500, -250};

    UIButton* makeButton(const std::string& down, const std::string& up) {
        sb::SceneObject* o = t.element("Punch", centre, {120, 120});
        pressedLook = t.element("Pressed", {0, 0}, {120, 120}, o);
        // The look lies over the button at the same size, so it must not catch the touches meant
        // for the button.
        pressedLook->get<sb::ui::Image>()->setRaycastTarget(false);
        // Starts hidden, so a test that finds it active knows the touch showed it.
        pressedLook->setActive(false);
        button = o->add<UIButton>();
        button->actionDown = down;
        button->actionUp = up;
        button->pressedLook = pressedLook;
        t.world.frame(kFrame);  // finds the manager
        return button;
    }
    // A little off the centre but well inside the half size of 60: canvas (520, -260) becomes
    // window point (1160, 620).
    sb::Vec2 onButton() const { return TouchWorld::at(centre + sb::Vec2{20, -10}); }
    // A state that is neither press nor release is written as HOLD, so an unexpected hold event
    // makes the comparison fail instead of being dropped.
    std::vector<std::string> got() const {
        std::vector<std::string> out;
        for (const auto& a : heard.actions)
            out.push_back(a.action + (a.state == BUTTONSTATE::PRESS ? " PRESS" : a.state == BUTTONSTATE::RELEASE ? " RELEASE" : " HOLD"));
        return out;
    }
};

// onTouch is compared twice, right after the touch and again after the hold, so an event sent
// while holding fails the case. afterRelease is the whole record, including what the touch sent.
struct ButtonCase {
    const char* what;
    const char* actionDown;
    const char* actionUp;
    std::vector<std::string> onTouch;
    std::vector<std::string> afterRelease;
    bool defendWhileHeld;
};
// GoogleTest finds this by the argument's type and names a failing case by its text.
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.what; }

struct ButtonPress : ButtonTest, testing::WithParamInterface<ButtonCase> {};

TEST_P(ButtonPress, SendsItsPressOnTouchNothingWhileHeldAndItsReleaseWhenLifted) {
    const ButtonCase& c = GetParam();
    makeButton(c.actionDown, c.actionUp);
    t.events->pointerDown(1, onButton());
    EXPECT_EQ(got(), c.onTouch);
    EXPECT_TRUE(pressedLook->activeSelf());

    t.world.runFrames(90, kFrame);  // held for a second and a half
    EXPECT_EQ(got(), c.onTouch);
    EXPECT_EQ(InputManager::defendKeyDown(t.world), c.defendWhileHeld);
    EXPECT_TRUE(pressedLook->activeSelf());

    t.events->pointerUp(1, onButton());
    EXPECT_EQ(got(), c.afterRelease);
    EXPECT_FALSE(InputManager::defendKeyDown(t.world));
    EXPECT_FALSE(pressedLook->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    , ButtonPress,
    testing::Values(ButtonCase{"punch: press only", "Punch", "", {"Punch PRESS"}, {"Punch PRESS"}, false},
                    ButtonCase{"defend: held flag follows the finger", "Defend", "Defend", {"Defend PRESS"},
                               {"Defend PRESS", "Defend RELEASE"}, true},
                    ButtonCase{"release only", "", "Jump", {}, {"Jump RELEASE"}, false},
                    ButtonCase{"no actions", "", "", {}, {}, false}));

TEST_F(ButtonTest, EachTouchIsOnePressAndAFingerSlidingOffStillReleases) {
    makeButton("Kick", "Kick");
    for (int i = 0; i < 3; ++i) {
        t.events->pointerDown(1, onButton());
        t.world.frame(kFrame);
        // The canvas centre is far outside the button, whose left edge is at 500 - 60 = 440. The
        // release still belongs to the button on which the finger went down.
        t.events->pointerMove(1, TouchWorld::at({0, 0}));  // off the button
        t.events->pointerUp(1, TouchWorld::at({0, 0}));
        t.world.frame(kFrame);
    }
    EXPECT_EQ(got(), (std::vector<std::string>{"Kick PRESS", "Kick RELEASE", "Kick PRESS", "Kick RELEASE", "Kick PRESS",
                                               "Kick RELEASE"}));
    EXPECT_FALSE(pressedLook->activeSelf());
}

// Events go out per finger, two presses and two releases, but the pressed look is shared and goes
// only with the last finger.
TEST_F(ButtonTest, TwoFingersHoldItUntilTheLastLifts) {
    makeButton("Defend", "Defend");
    t.events->pointerDown(1, onButton());
    t.events->pointerDown(2, onButton());
    t.events->pointerUp(1, onButton());
    EXPECT_TRUE(pressedLook->activeSelf());
    t.events->pointerUp(2, onButton());
    EXPECT_FALSE(pressedLook->activeSelf());
    EXPECT_EQ(got(), (std::vector<std::string>{"Defend PRESS", "Defend PRESS", "Defend RELEASE", "Defend RELEASE"}));
}

TEST_F(ButtonTest, HiddenWhileHeldItLetsGoOnceAndTheLateLiftSendsNothing) {
    // The pause screen hides the controls while a finger still holds Defend.
    makeButton("Defend", "Defend");
    t.events->pointerDown(1, onButton());
    ASSERT_TRUE(InputManager::defendKeyDown(t.world));
    // Hiding has to send the release itself, or the defend flag would stay set with no finger to
    // clear it. The lift after the button is shown again must then not send a second one.
    button->object().setActive(false);
    EXPECT_FALSE(InputManager::defendKeyDown(t.world));
    EXPECT_FALSE(pressedLook->activeSelf());
    button->object().setActive(true);
    t.events->pointerUp(1, onButton());
    EXPECT_EQ(got(), (std::vector<std::string>{"Defend PRESS", "Defend RELEASE"}));
    EXPECT_FALSE(InputManager::defendKeyDown(t.world));
}

TEST_F(ButtonTest, WithoutAnInputManagerTouchesAreDropped) {
    // Comes before makeButton, whose frame would otherwise let the button find the manager.
    t.world.destroyImmediate(&t.manager->object());
    makeButton("Punch", "Punch");
    t.events->pointerDown(1, onButton());
    t.events->pointerUp(1, onButton());
    EXPECT_TRUE(heard.actions.empty());
    EXPECT_FALSE(pressedLook->activeSelf());
}

TEST_F(ButtonTest, AButtonMadeBeforeTheManagerFindsItOnTheFirstTouch) {
    t.world.destroyImmediate(&t.manager->object());
    makeButton("Jump", "");
    // No frame runs between this and the touch, so the button has to look for the manager again
    // while handling the touch.
    t.world.create("InputManager")->add<InputManager>();
    t.events->pointerDown(1, onButton());
    EXPECT_EQ(got(), std::vector<std::string>{"Jump PRESS"});
}

}  // namespace

// Hold-to-repeat on a touch attack button: presses again while held, only with the
// player's option on.
#include "game/frame/touch_repeat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/frame/player_options.h"
#include "game/frame/ui_button.h"
#include "tests/game/frame/touch_test_support.h"

using namespace touchtest;

namespace {

struct TouchRepeatTest : testing::Test {
    TouchWorld t;
    inputtest::Listener heard{t.world, true, false};
    sb::Vec2 centre{500, -250};

    void SetUp() override {
        sb::SceneObject* o = t.element("Punch", centre, {120, 120});
        o->add<UIButton>()->actionDown = "Punch";
        o->add<TouchRepeat>();
        t.world.frame(kFrame);
    }
    // Punch presses heard over a second's hold, then half a second after the finger lifts.
    int pressesHeldFor1s() {
        heard.actions.clear();
        t.events->pointerDown(1, TouchWorld::at(centre));
        t.world.runFrames(60, kFrame);
        t.events->pointerUp(1, TouchWorld::at(centre));
        t.world.runFrames(30, kFrame);
        int n = 0;
        for (const auto& a : heard.actions) n += a.action == "Punch" && a.state == BUTTONSTATE::PRESS;
        return n;
    }
};

TEST_F(TouchRepeatTest, OnAHeldButtonPressesAgainAfterTheDelayAndEveryIntervalThenStops) {
    PlayerOptions::of(t.world).touchRepeat = true;
    // The touch, then repeats at 0.35, 0.6 and 0.85 s.
    EXPECT_EQ(pressesHeldFor1s(), 4);
    // A new hold starts counting afresh.
    EXPECT_EQ(pressesHeldFor1s(), 4);
}

TEST_F(TouchRepeatTest, OffAHeldButtonPressesOnce) { EXPECT_EQ(pressesHeldFor1s(), 1); }

}  // namespace

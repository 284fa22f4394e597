/*
 * Checks a button's blinking caption in a small world stepped by hand at 60 frames a second. Each
 * test starts from one button with a caption below it, and StartButtonFlicker sets the blink
 * going. The tests then compare the caption's enabled state with the sine of game time, cut the
 * blink short, or take the caption away.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/ui/button_flicker.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Flicker : testing::Test {
    sb::World world;
    sb::ui::Text* caption = nullptr;
    ButtonFlicker* flicker = nullptr;

    void SetUp() override {
        sb::SceneObject* button = world.create("Next");
        caption = world.create("Caption", button)->add<sb::ui::Text>();
        flicker = button->add<ButtonFlicker>();
        flicker->buttonText = caption;
        world.frame(kFrame);
    }
};

TEST_F(Flicker, TheCaptionFollowsTheSineOfGameTimeThenStaysShown) {
    flicker->StartButtonFlicker();
    int shown = 0, hidden = 0;
    for (int i = 0; i < 50; ++i) {  // inside the second of blinking
        // What this frame's routine step saw, before the next frame moves the clock.
        const bool want = std::sin(float(world.time().time) * flicker->flickerSpeed) > 0;
        EXPECT_EQ(caption->enabled(), want) << "frame " << i;
        (want ? shown : hidden)++;
        world.frame(kFrame);
    }
    // Both kinds must turn up in the 50 frames; otherwise a caption that never changed could pass
    // by matching a sine of one sign.
    EXPECT_GT(shown, 10);
    EXPECT_GT(hidden, 10);
    // 50 frames are 0.83 s, so 0.3 s more ends at 1.13 s, just past the second of blinking.
    world.runSeconds(0.3f, kFrame);
    EXPECT_TRUE(caption->enabled());
    world.runSeconds(1.0f, kFrame);
    EXPECT_TRUE(caption->enabled());
}

TEST_F(Flicker, SwitchedOffMidBlinkTheCaptionIsShown) {
    flicker->StartButtonFlicker();
    // Steps to a hidden moment, 60 frames at most, so a caption that never hides fails the assert
    // below instead of looping for ever.
    for (int i = 0; i < 60 && caption->enabled(); ++i) world.frame(kFrame);
    ASSERT_FALSE(caption->enabled());
    flicker->setEnabled(false);
    EXPECT_TRUE(caption->enabled());
    world.runSeconds(1.5f, kFrame);
    EXPECT_TRUE(caption->enabled());
}

TEST_F(Flicker, WithoutACaptionItSaysSoAndDoesNothing) {
    flicker->buttonText = nullptr;
    sb::LogCapture log;
    flicker->StartButtonFlicker();
    world.runSeconds(1.5f, kFrame);
    EXPECT_EQ(log.errors(), std::vector<std::string>{"ButtonFlicker on 'Next': no buttonText to blink"});
}

}  // namespace

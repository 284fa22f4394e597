/*
 * Checks the fades of one image by counting frames: Fade() sets the starting opacity, holds it for
 * ten frames, then moves it over game time. Fading in ends at opacity 0 with the image switched
 * off; fading out ends at 1 with it left on. The tests also pause the game, overlap two fades, and
 * take the image away before or during a fade.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "game/ui/ui_fader.h"

namespace {

// At this step a fade of half a second takes 30 frames, after the ten that are held.
constexpr float kFrame = 1.0f / 60.0f;

class UIFaderTest : public testing::Test {
protected:
    sb::World world;
    UIFader* fader = nullptr;
    sb::ui::Image* img = nullptr;

    void SetUp() override {
        sb::SceneObject* o = world.create("Fader");
        img = o->add<sb::ui::Image>();
        // Four different values, so a test can see that a fade alters the opacity alone, and 0.4
        // is recognisable as never touched.
        img->setColor({0.1f, 0.2f, 0.3f, 0.4f});
        fader = o->add<UIFader>();
        fader->img = img;
    }
    float opacity() const { return img->color().a; }
};

// The run is 10 held frames, 15 to reach the middle, and 17 more. That is 32 frames of fading
// where 30 are needed, the spare ones letting the end be shown and the image be switched off.
TEST_F(UIFaderTest, FadeInHoldsItsStartForTenFramesThenRevealsOverGameTimeAndSwitchesTheImageOff) {
    img->setEnabled(false);
    fader->Fade(UIFader::FADE::FadeIn, 0.5f, 3.0f);  // the start delay changes nothing
    EXPECT_TRUE(img->enabled());
    EXPECT_FLOAT_EQ(opacity(), 1.0f);  // at once, before anything is drawn
    world.runFrames(10, kFrame);
    EXPECT_FLOAT_EQ(opacity(), 1.0f);
    EXPECT_TRUE(img->enabled());
    world.runFrames(15, kFrame);  // a quarter second: half way
    EXPECT_NEAR(opacity(), 0.5f, 0.001f);
    world.runFrames(17, kFrame);
    EXPECT_FLOAT_EQ(opacity(), 0.0f);
    EXPECT_FALSE(img->enabled());
    sb::Color c = img->color();
    EXPECT_FLOAT_EQ(c.r, 0.1f);
    EXPECT_FLOAT_EQ(c.g, 0.2f);
    EXPECT_FLOAT_EQ(c.b, 0.3f);
}

TEST_F(UIFaderTest, FadeOutDarkensAndLeavesTheImageOnEvenWhenItWasOff) {
    img->setEnabled(false);
    fader->Fade(UIFader::FADE::FadeOut, 0.4f, 0);
    world.runFrames(10, kFrame);
    EXPECT_TRUE(img->enabled());
    EXPECT_FLOAT_EQ(opacity(), 0.0f);
    // Twelve frames are 0.2 seconds, half of the 0.4 second fade.
    world.runFrames(12, kFrame);
    EXPECT_NEAR(opacity(), 0.5f, 0.001f);
    world.runSeconds(1.0f, kFrame);
    EXPECT_FLOAT_EQ(opacity(), 1.0f);
    EXPECT_TRUE(img->enabled());
}

TEST_F(UIFaderTest, AFadeHoldsStillWhileTheGameIsPaused) {
    fader->Fade(UIFader::FADE::FadeOut, 0.5f, 0);
    // Ten frames held and about five of fading, so the opacity is above 0 but far from finished
    // when the pause begins.
    world.runFrames(15, kFrame);
    world.time().timeScale = 0;
    world.frame(kFrame);  // shows the step taken in the last running frame
    float before = opacity();
    EXPECT_GT(before, 0.0f);
    // Two seconds of frames, four times the length of the fade, so progress by real time would be
    // plain to see.
    world.runFrames(120, kFrame);
    EXPECT_FLOAT_EQ(opacity(), before);
    world.time().timeScale = 1;
    world.runSeconds(1.0f, kFrame);
    EXPECT_FLOAT_EQ(opacity(), 1.0f);
}

TEST_F(UIFaderTest, TwoFadesInAtOnceBothRunToTheirEnd) {
    // A screen and the touch controls shown together.
    fader->Fade(UIFader::FADE::FadeIn, 0.5f, 0.3f);
    world.runFrames(15, kFrame);
    fader->Fade(UIFader::FADE::FadeIn, 0.5f, 0.3f);
    // Now at frame 45. The first fade ended near frame 40 and switched the image off, while the
    // second, begun at frame 15, is about two thirds through with an opacity near 0.33.
    world.runFrames(30, kFrame);
    EXPECT_FALSE(img->enabled());     // the first has ended
    EXPECT_GT(opacity(), 0.2f);       // the second is still on its way
    world.runFrames(20, kFrame);
    EXPECT_FLOAT_EQ(opacity(), 0.0f);
    EXPECT_FALSE(img->enabled());
}

TEST_F(UIFaderTest, WithoutImageOrWithAnUnknownDirectionNothingHappens) {
    sb::LogCapture log;
    // This call comes while the image is still assigned, so the unknown direction alone must stop
    // it. The next one has a valid direction but no image.
    fader->Fade(static_cast<UIFader::FADE>(7), 0.5f, 0);
    fader->img = nullptr;
    fader->Fade(UIFader::FADE::FadeOut, 0.5f, 0);
    world.runSeconds(1.0f, kFrame);
    EXPECT_FLOAT_EQ(opacity(), 0.4f);
    EXPECT_TRUE(img->enabled());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(UIFaderTest, AnImageDestroyedMidFadeEndsTheFade) {
    fader->Fade(UIFader::FADE::FadeOut, 0.5f, 0);
    world.runFrames(14, kFrame);
    world.destroy(img);
    world.runSeconds(1.0f, kFrame);
    // The count of running routines is what matters: the fade must end itself and not go on
    // stepping for an image that is gone.
    EXPECT_EQ(world.routines().count(), 0u);
}

}  // namespace

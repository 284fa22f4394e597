#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "game/audio/sound_player_fixture.h"
#include "game/frame/next_area_pointer.h"
#include "game/ui/hand_pointer.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct HandPointerTest : sbtest::SoundPlayerFixture {
    AudioPlayer* player = nullptr;
    HandPointer* hand = nullptr;
    sb::ui::Image* image = nullptr;
    int blinks = 0;  // sounds started
    bool sounding = false;

    void SetUp() override {
        SoundPlayerFixture::SetUp();
        player = makePlayer({sbtest::soundItem("Blink", {sb::test::tone(0.1)})});
        sb::World::BuildScope build(world);
        sb::SceneObject* o = world.create("HandPointer");
        image = o->add<sb::ui::Image>();  // shown in content, hidden by the pointer
        hand = o->add<HandPointer>();
        hand->sprite = image;
        hand->sfx = "Blink";
        // Up over the first half of a cycle, down over the second.
        hand->alphaCurve = sb::AnimationCurve{{0, 0, 0, 0, sb::TangentMode::Linear},
                                              {0.5f, 1, 0, 0, sb::TangentMode::Linear},
                                              {1, 0, 0, 0, sb::TangentMode::Linear}};
    }
    bool shown() const { return image->enabled(); }
    float opacity() const { return image->color().a; }
    // Frames, counting the sounds that start.
    void run(float seconds) {
        for (int i = 0, n = int(seconds / kFrame + 0.5f); i < n; ++i) {
            world.frame(kFrame);
            const bool now = !player->source->playingClips().empty();
            if (now && !sounding) ++blinks;
            sounding = now;
        }
    }
};

TEST_F(HandPointerTest, HiddenUntilActivatedThenBlinksAlongItsCurveAfterTheDelay) {
    run(1);
    EXPECT_FALSE(shown());
    EXPECT_EQ(blinks, 0);

    NextAreaPointer* asked = world.findActive<NextAreaPointer>();
    ASSERT_EQ(asked, hand);
    asked->ActivateHandPointer();
    run(0.98f);
    EXPECT_FALSE(shown());
    EXPECT_EQ(blinks, 0);
    run(0.05f);  // past the delay: the first cycle and its sound start
    EXPECT_EQ(blinks, 1);
    EXPECT_TRUE(shown());
    EXPECT_LT(opacity(), 0.1f);
    run(0.625f - 0.03f);  // half a cycle of 1.25 s: the curve's peak
    EXPECT_NEAR(opacity(), 1, 0.06f);
    run(0.55f);
    EXPECT_LT(opacity(), 0.2f);

    // Cycle after cycle, a sound each.
    run(1.25f * 4);
    EXPECT_EQ(blinks, 5);
    EXPECT_TRUE(shown());
}

TEST_F(HandPointerTest, DeactivatedTheRunningCycleEndsThenItStaysHidden) {
    hand->delayBeforeStart = 0;
    world.frame(kFrame);
    hand->ActivateHandPointer();
    run(0.5f);
    ASSERT_TRUE(shown());
    ASSERT_EQ(blinks, 1);
    hand->DeActivateHandPointer();
    run(0.6f);  // 1.1 s of the 1.25 s cycle
    EXPECT_TRUE(shown());
    run(0.2f);
    EXPECT_FALSE(shown());
    run(5);
    EXPECT_FALSE(shown());
    EXPECT_EQ(blinks, 1);
}

TEST_F(HandPointerTest, ActivatedTwiceTheStartMovesToTheLaterCallPlusTheDelay) {
    world.frame(kFrame);
    hand->ActivateHandPointer();
    run(0.6f);
    hand->ActivateHandPointer();
    run(0.98f);  // 1.58 s after the first call: it would have blinked by now
    EXPECT_FALSE(shown());
    EXPECT_EQ(blinks, 0);
    run(0.05f);
    EXPECT_EQ(blinks, 1);
}

TEST_F(HandPointerTest, TheBlinkWaitsWhileTheGameIsPaused) {
    hand->delayBeforeStart = 0;
    world.frame(kFrame);
    hand->ActivateHandPointer();
    run(0.3f);
    const float before = opacity();
    world.time().timeScale = 0;
    run(3);
    EXPECT_FLOAT_EQ(opacity(), before);
    EXPECT_EQ(blinks, 1);
}

}  // namespace

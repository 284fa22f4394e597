// Subtitles of the voice lines: the shipped table's words shown while a voice line
// plays and at least the minimum time, nothing for other sounds or with the option off.
#include "game/ui/subtitles.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_test_support.h"
#include "engine/ui/image.h"
#include "game/frame/player_options.h"
#include "tests/game/audio/sound_player_fixture.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct SubtitlesTest : sbtest::SoundPlayerFixture {
    AudioPlayer* player = nullptr;
    Subtitles* subtitles = nullptr;
    sb::SceneObject* box = nullptr;

    void SetUp() override {
        SoundPlayerFixture::SetUp();
        player = makePlayer({sbtest::soundItem("PlayerDeathVoice", {sb::test::tone(2.0)}),
                             sbtest::soundItem("PlayerJumpVoice", {sb::test::tone(0.25)}),
                             sbtest::soundItem("PunchHit", {sb::test::tone(0.25)})});
        sb::SceneObject* o = world.create("Subtitles");
        box = world.create("Box", o);
        auto* line = world.create("Line", box)->add<sb::ui::Text>();
        subtitles = o->add<Subtitles>();
        subtitles->box = box;
        subtitles->lineText = line;
        world.frame(kFrame);
    }
    std::string shown() const { return box->activeSelf() ? subtitles->lineText->text() : std::string(); }
    // Seconds until the shown line goes, up to a limit.
    float secondsShown() {
        float s = 0;
        while (box->activeSelf() && s < 5) {
            world.frame(kFrame);
            s += kFrame;
        }
        return s;
    }
};

TEST_F(SubtitlesTest, AVoiceLineShowsItsWordsWhileItPlaysAndAtLeastTheMinimum) {
    PlayerOptions::of(world).subtitles = true;
    player->playSFX("PlayerDeathVoice");
    EXPECT_EQ(shown(), "[a last, long cry]");
    EXPECT_NEAR(secondsShown(), 2.0f, 2 * kFrame);  // the clip's length

    player->playSFXAtPosition("PlayerJumpVoice", {0, 0, 0});
    EXPECT_EQ(shown(), "[\"Hup!\"]");
    EXPECT_NEAR(secondsShown(), subtitles->minSeconds, 2 * kFrame);  // a short grunt stays readable

    player->playSFX("PunchHit");  // no voice: no line
    EXPECT_EQ(shown(), "");
}

TEST_F(SubtitlesTest, OffNothingIsShown) {
    player->playSFX("PlayerDeathVoice");
    EXPECT_EQ(shown(), "");
}

}  // namespace

// What is really heard: the mix rendered through OpenAL Soft's loopback device.
#include <gtest/gtest.h>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "audio_test_support.h"

namespace sb {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr size_t kWindow = 2400;  // frames of output measured: 50 ms at 48 kHz

// A world with a listener and a speaker, whose mix is captured instead of played. The members are
// initialised in the order they are declared: the world comes first because the rest are made from
// it, and the audio system is installed before any audio component is added.
struct AudioCaptureTest : testing::Test {
    World world;
    AudioSystem& audio = AudioSystem::install(world, AudioOutputKind::Capture);
    SceneObject* camera = world.create("Camera");
    AudioListener* listener = camera->add<AudioListener>();
    SceneObject* speaker = world.create("Speaker");
    AudioSource* source = speaker->add<AudioSource>();

    void SetUp() override {
        ASSERT_EQ(audio.outputKind(), AudioOutputKind::Capture);
        ASSERT_EQ(audio.captureRate(), 48000);
        // Two seconds is longer than a test runs before its last level reading, so a drop in level
        // comes from the setting under test and not from the clip running out.
        source->clip = test::tone(2.0);
    }
    // Level of the last stretch of output after running `frames` frames.
    double level(int frames = 6) {
        // Throws away what was captured before, so the reading covers only the frames run next.
        // Six frames at 1/60 s make 4800 output frames, twice the measured window, so the first
        // half is left out as time to settle.
        audio.takeCaptured();
        world.runFrames(frames, kFrame);
        return test::rmsBoth(audio.takeCaptured(), kWindow);
    }
};

TEST_F(AudioCaptureTest, OutputFollowsTheClockAndTheClip) {
    // Nothing has been played yet, so the mix must be exactly zero and not just quiet.
    double silent = level();
    EXPECT_EQ(silent, 0.0);
    source->clip = test::tone(0.5);
    source->play();
    audio.takeCaptured();
    world.runFrames(60, kFrame);
    auto second = audio.takeCaptured();
    // The samples are interleaved in pairs, so half their number is the frame count: 60 frames at
    // 1/60 s are one second, or 48000.
    EXPECT_NEAR(double(second.size()) / 2, 48000, 1);
    // Heard for the clip's half second, silent after it.
    std::vector<float> early(second.begin() + 2 * 12000, second.begin() + 2 * 22000);
    // The clip ends at frame 24000. The two stretches stop at 22000 and start at 26000, which
    // keeps the edge itself out of both measurements.
    std::vector<float> late(second.begin() + 2 * 26000, second.end());
    EXPECT_GT(test::rmsBoth(early, 10000), 0.05);
    EXPECT_EQ(test::rmsBoth(late, 22000), 0.0);
}

TEST_F(AudioCaptureTest, OneShotsOverlapInTheMix) {
    auto clip = test::tone(0.5);
    source->playOneShot(clip);
    double one = level();
    // Ends the first shot before the pair starts. Left running it would make three at once and
    // spoil the ratio.
    source->stop();
    source->playOneShot(clip);
    source->playOneShot(clip);
    double two = level();
    EXPECT_GT(one, 0.01);
    // Two copies of one tone started together are in step, so their amplitudes add up and the
    // level doubles.
    EXPECT_NEAR(two / one, 2.0, 0.05);
}

// One combination of the volumes that apply to a source, with the level it should give.
struct GainCase {
    const char* label;
    float volume;
    const char* group;
    float groupVolume;
    float listenerVolume;
    double expected;  // relative to everything at 1
};
// GoogleTest finds this by its name and prints the label for a case instead of its raw bytes.
void PrintTo(const GainCase& c, std::ostream* os) { *os << c.label; }

class AudioCaptureGain : public AudioCaptureTest, public testing::WithParamInterface<GainCase> {};

TEST_P(AudioCaptureGain, VolumesMultiply) {
    const GainCase& c = GetParam();
    source->play();
    // Measured before any volume is changed. Comparing with it keeps the test independent of how
    // loud the tone is.
    double reference = level();
    ASSERT_GT(reference, 0.01);
    source->volume = c.volume;
    source->mixerGroup = c.group;
    audio.setGroupVolume("SFX", c.groupVolume);
    audio.setVolume(c.listenerVolume);
    level();  // let OpenAL's gain ramp settle
    EXPECT_NEAR(level() / reference, c.expected, 0.02);
}

// The factors multiply: source 0.5 with group 0.5 gives 0.25. The group volume in a row always
// goes to "SFX", so the row with the source in "Music" must stay at 1 although "SFX" is at 0.1.
INSTANTIATE_TEST_SUITE_P(
    , AudioCaptureGain,
    testing::Values(GainCase{"source_half", 0.5f, "", 0.25f, 1, 0.5},
                    GainCase{"group_quarter", 1, "SFX", 0.25f, 1, 0.25},
                    GainCase{"source_and_group", 0.5f, "SFX", 0.5f, 1, 0.25},
                    GainCase{"listener_half", 1, "SFX", 1, 0.5f, 0.5},
                    GainCase{"listener_off", 1, "", 1, 0, 0.0},
                    GainCase{"music_group_untouched", 1, "Music", 0.1f, 1, 1.0}));

struct DistanceCase {
    float spatialBlend;
    float distance;  // along the listener's forward axis
    double expected;
};
void PrintTo(const DistanceCase& c, std::ostream* os) { *os << "blend " << c.spatialBlend << " at " << c.distance; }

class AudioCaptureDistance : public AudioCaptureTest, public testing::WithParamInterface<DistanceCase> {};

// With a minimum distance of 4 the gain is 1 up to there and 4 / distance beyond it: 0.5 at 8 and
// 0.25 at 16. The blend mixes that with the plain level, so blend 0.5 at 16 gives 0.5 * 1 + 0.5 *
// 0.25 = 0.625.
TEST_P(AudioCaptureDistance, FullInsideTheMinimumDistanceThenInverse) {
    const DistanceCase& c = GetParam();
    source->minDistance = 4;
    source->play();
    double reference = level();
    source->spatialBlend = c.spatialBlend;
    speaker->setPosition({0, 0, c.distance});
    // The reading is thrown away: it only gives the mix time to reach the new gain.
    level();
    EXPECT_NEAR(level() / reference, c.expected, 0.02);
}

INSTANTIATE_TEST_SUITE_P(, AudioCaptureDistance,
                         testing::Values(DistanceCase{1, 3, 1.0}, DistanceCase{1, 4, 1.0}, DistanceCase{1, 8, 0.5},
                                         DistanceCase{1, 16, 0.25}, DistanceCase{0.5f, 16, 0.625},
                                         DistanceCase{0, 16, 1.0}));

TEST_F(AudioCaptureTest, PositionalSoundFollowsItsObjectAndTheListener) {
    source->spatialBlend = 1;
    source->minDistance = 1;
    source->maxDistance = 50;
    speaker->setPosition({5, 0, 0});  // to the listener's right
    source->play();
    level();
    // Like level(), but gives the two channels apart, since the side a sound comes from shows only
    // in the difference between them.
    auto heard = [&] {
        audio.takeCaptured();
        world.runFrames(6, kFrame);
        auto out = audio.takeCaptured();
        return std::pair{test::rms(out, 0, kWindow), test::rms(out, 1, kWindow)};
    };
    auto [left, right] = heard();
    EXPECT_GT(right, 2 * left);
    // Turned round, the listener has it on the left.
    camera->setRotation(Quat::euler(0, 180, 0));
    level();
    auto [left2, right2] = heard();
    EXPECT_GT(left2, 2 * right2);
    // Far beyond maxDistance it stays at the level of maxDistance.
    speaker->setPosition({50, 0, 0});
    level();
    // Taken exactly at maxDistance, as the reference for the much greater distance below.
    double at50 = level();
    speaker->setPosition({400, 0, 0});
    level();
    EXPECT_NEAR(level() / at50, 1.0, 0.02);
}

TEST_F(AudioCaptureTest, PauseSilencesAndResumesWhereItWas) {
    source->play();
    EXPECT_GT(level(), 0.01);
    audio.setPaused(true);
    audio.takeCaptured();
    world.runFrames(30, kFrame);
    // A paused system produces no output at all, rather than a stretch of zeros.
    EXPECT_TRUE(audio.takeCaptured().empty());
    audio.setPaused(false);
    EXPECT_GT(level(), 0.01);
    // Only the two level() calls move playback: 12 frames at 1/60 s are 0.2 s. Had the 30 paused
    // frames counted, it would be 0.7 s.
    EXPECT_NEAR(source->playbackPosition(), 0.2f, 1e-3f);
}

}  // namespace
}  // namespace sb

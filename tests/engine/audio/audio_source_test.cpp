/*
 * Plays short test tones through AudioSource components in a World that is stepped by hand, and
 * checks which voices are alive, how far they are into their clips and what gets logged. The
 * fixture takes the AudioSystem that belongs to its world and puts one source on an object named
 * Speaker. A test sets up the source, starts it with play(), playOneShot() or an enable, moves
 * time on with runFrames(), then reads the state back through the source or the system. The device
 * test at the end builds its own worlds and installs the audio system itself.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "audio_test_support.h"

namespace sb {
namespace {

// Durations below are counted in these steps: 6 frames are 0.1 s, 30 frames are 0.5 s.
constexpr float kFrame = 1.0f / 60.0f;

// Members initialise in the order written and the later ones use the earlier: world must come
// before audio and object, and object before source.
struct AudioSourceTest : testing::Test {
    World world;
    AudioSystem& audio = AudioSystem::of(world);
    SceneObject* object = world.create("Speaker");
    AudioSource* source = object->add<AudioSource>();
};

// Nothing in this fixture installs an audio system, so this is the output a world gets by default.
TEST_F(AudioSourceTest, WorldsGetTheNullOutputUnlessTheyAskForADevice) {
    EXPECT_EQ(audio.outputKind(), AudioOutputKind::Null);
}

struct ScaleCase {
    float timeScale;
};
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << "timeScale " << c.timeScale; }

class AudioSourceClock : public AudioSourceTest, public testing::WithParamInterface<ScaleCase> {};

// Clips play for their length in real time: slow motion and a frozen game clock
// change neither how long they last nor where they are.
TEST_P(AudioSourceClock, PlaysForTheClipLengthInRealTime) {
    world.time().timeScale = GetParam().timeScale;
    source->clip = test::tone(0.5);
    source->play();
    EXPECT_TRUE(source->isPlaying());
    world.runFrames(24, kFrame);  // 0.4 s
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->playbackPosition(), 0.4f, 1e-4f);
    world.runFrames(5, kFrame);  // 0.483 s
    EXPECT_TRUE(source->isPlaying());
    // 24 + 5 + 1 = 30 frames reach the 0.5 s of the clip, so the voice ends here and its position
    // reads 0 again.
    world.runFrames(1, kFrame);  // 0.5 s
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->playbackPosition(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(, AudioSourceClock, testing::Values(ScaleCase{1}, ScaleCase{0.2f}, ScaleCase{0}));

TEST_F(AudioSourceTest, LoopingClipWrapsUntilLoopIsTurnedOff) {
    source->clip = test::tone(0.25);
    source->loop = true;
    source->play();
    world.runFrames(40, kFrame);  // 0.667 s: third time round
    EXPECT_TRUE(source->isPlaying());
    // Two whole rounds of 0.25 s come off: 0.667 - 0.5 leaves 0.167 s into the third.
    EXPECT_NEAR(source->playbackPosition(), 0.6667f - 0.5f, 1e-3f);
    source->loop = false;
    // 44 frames are 0.733 s, still inside the third round: turning loop off lets that round finish
    // instead of cutting it short.
    world.runFrames(4, kFrame);
    EXPECT_TRUE(source->isPlaying());
    world.runFrames(2, kFrame);  // past 0.75 s, the end of that round
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapAndStopEndsThemAll) {
    auto shortClip = test::tone(0.1);
    auto longClip = test::tone(1.0);
    source->clip = longClip;
    // A one-shot plays the clip it is given; source->clip matters only to play().
    source->playOneShot(shortClip);
    source->playOneShot(shortClip);
    source->playOneShot(longClip);
    EXPECT_EQ(audio.voiceCount(), 3);
    // play() replaces only what play() started.
    source->play();
    source->play();
    EXPECT_EQ(audio.voiceCount(), 4);
    // 7 frames are 0.117 s, past the 0.1 s clips, which leaves the long one-shot and the one voice
    // from play().
    world.runFrames(7, kFrame);  // both short one-shots are over
    EXPECT_EQ(audio.voiceCount(), 2);
    source->stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(audio.voiceCount(), 0);

    // One-shots never loop, whatever the source says.
    source->loop = true;
    source->playOneShot(shortClip);
    world.runFrames(7, kFrame);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, ListenerPauseHoldsEveryVoiceIncludingNewOnes) {
    source->clip = test::tone(0.5);
    source->play();
    world.runFrames(6, kFrame);
    audio.setPaused(true);
    auto* other = world.create("Other")->add<AudioSource>();
    other->playOneShot(test::tone(0.05));
    // 120 frames are 2 s, enough to outlast both clips if paused voices still ran.
    world.runFrames(120, kFrame);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(other->isPlaying());
    EXPECT_NEAR(source->playbackPosition(), 0.1f, 1e-4f);
    audio.setPaused(false);
    // 6 + 4 unpaused frames put the first clip at 0.1667 s, while 4 frames (0.067 s) already end
    // the 0.05 s one-shot.
    world.runFrames(4, kFrame);
    EXPECT_NEAR(source->playbackPosition(), 0.1667f, 1e-4f);
    EXPECT_FALSE(other->isPlaying());
}

TEST_F(AudioSourceTest, VoicesEndWithTheirSourceObjectOrComponent) {
    source->clip = test::tone(2.0);
    source->loop = true;
    source->play();
    // The child's own active state is never touched, so its voice has to end through the parent.
    auto* child = world.create("Child", object)->add<AudioSource>();
    child->playOneShot(test::tone(2.0));
    object->setActive(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(child->isPlaying());

    object->setActive(true);
    // The source still loops, so its voice cannot run out by itself: a count of 0 means it went
    // with the object.
    source->play();
    world.destroy(object);
    world.runFrames(1, kFrame);
    EXPECT_EQ(audio.voiceCount(), 0);
}

TEST_F(AudioSourceTest, PlayOnAnInactiveSourceWaitsForItsEnable) {
    object->setActive(false);
    source->clip = test::tone(0.5);
    source->play();
    world.runFrames(3, kFrame);
    EXPECT_FALSE(source->isPlaying());
    object->setActive(true);
    // The held play() starts within setActive(true), before another frame runs.
    EXPECT_TRUE(source->isPlaying());

    LogCapture log;
    object->setActive(false);
    // Unlike play(), a one-shot on an inactive source is not held: it logs an error and the next
    // enable starts nothing.
    source->playOneShot(test::tone(0.5));
    EXPECT_TRUE(log.containsError("inactive audio source of 'Speaker'"));
    object->setActive(true);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsOnEveryEnable) {
    // Inactive first, so that playOnAwake is already set when the enable comes.
    object->setActive(false);
    source->clip = test::tone(0.5);
    source->playOnAwake = true;
    object->setActive(true);
    world.runFrames(6, kFrame);
    EXPECT_NEAR(source->playbackPosition(), 0.1f, 1e-4f);
    // Off and on again starts the clip from 0; it does not resume at 0.1 s.
    object->setActive(false);
    object->setActive(true);
    EXPECT_EQ(source->playbackPosition(), 0.0f);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, NothingToPlayIsQuiet) {
    LogCapture log;
    source->play();
    source->playOneShot(std::shared_ptr<AudioClip>());
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(AudioSourceTest, UnknownMixerGroupIsReportedOnce) {
    LogCapture log;
    source->clip = test::tone(0.5);
    source->mixerGroup = "Voices";
    source->play();
    // More frames must not repeat the error, hence exactly one in the log.
    world.runFrames(3, kFrame);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("no mixer group named 'Voices' (audio source on 'Speaker')"), std::string::npos);
    EXPECT_TRUE(audio.hasGroup("Music"));
    EXPECT_TRUE(audio.hasGroup("SFX"));
    // The name has no group, so the 3 does not stick and the volume reads 1.0.
    audio.setGroupVolume("Voices", 3);
    EXPECT_EQ(audio.groupVolume("Voices"), 1.0f);
}

TEST_F(AudioSourceTest, TheLastEnabledListenerHears) {
    auto* a = world.create("CamA")->add<AudioListener>();
    auto* b = world.create("CamB")->add<AudioListener>();
    EXPECT_EQ(audio.listener(), b);
    // With b disabled the role falls back to a, enabled before it; once a is destroyed too, the
    // listener is null.
    b->setEnabled(false);
    EXPECT_EQ(audio.listener(), a);
    world.destroy(&a->object());
    world.runFrames(1, kFrame);
    EXPECT_EQ(audio.listener(), nullptr);
}

TEST_F(AudioSourceTest, PlayingClipsListsWhatPlaysInStartingOrder) {
    auto shortClip = test::tone(0.1), mid = test::tone(0.3), longClip = test::tone(1.0);
    auto* other = world.create("Other")->add<AudioSource>();
    other->playOneShot(longClip);
    source->playOneShot(shortClip);
    source->clip = mid;
    source->play();
    source->playOneShot(longClip);
    using Clips = std::vector<std::shared_ptr<const AudioClip>>;
    // The list covers this source alone: the clip on other is absent though it started first, and
    // the clip from play() keeps its place between the one-shots.
    EXPECT_EQ(source->playingClips(), (Clips{shortClip, mid, longClip}));
    world.runFrames(7, kFrame);  // the short one-shot is over
    EXPECT_EQ(source->playingClips(), (Clips{mid, longClip}));
    source->stop();
    EXPECT_TRUE(source->playingClips().empty());
    EXPECT_EQ(other->playingClips(), (Clips{longClip}));
}

}  // namespace
}  // namespace sb

namespace sb {
namespace {

// Without a sound card (CI) the device falls back to the null output and the clocks
// still run; with one, the same holds on the device.
TEST(AudioDevice, OpensOrFallsBackToTheNullOutput) {
    // The first world is gone before the second round begins, so the output is also opened again
    // after a teardown.
    for (int round = 0; round < 2; ++round) {
        World world;
        AudioSystem& audio = AudioSystem::install(world, AudioOutputKind::Device);
        EXPECT_TRUE(audio.outputKind() == AudioOutputKind::Device || audio.outputKind() == AudioOutputKind::Null);
        audio.setVolume(0);
        auto* source = world.create("Speaker")->add<AudioSource>();
        source->clip = test::tone(0.1);
        source->play();
        world.runFrames(3, 1.0f / 60.0f);
        // 3 frames give 0.05 s on either output, so the position follows the frames that were run;
        // 7 frames (0.117 s) are past the end.
        EXPECT_NEAR(source->playbackPosition(), 0.05f, 1e-4f);
        world.runFrames(4, 1.0f / 60.0f);
        EXPECT_FALSE(source->isPlaying());
    }
}

}  // namespace
}  // namespace sb

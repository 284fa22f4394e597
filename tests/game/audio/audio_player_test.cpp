/*
 * Checks the sound player with short generated tones, called directly or through
 * GlobalAudioPlayer, which passes calls to the player registered last. A plain play overlaps
 * others on one shared source, a positioned play makes an object of its own that is removed after
 * its clip unless it loops, and music gets a looping object at the root. Volumes are the entry's
 * own times a factor read from the settings when the player is made. The repeat guard runs on game
 * time from 0, so tests with a guard let time pass before the first positioned play.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/log.h"
#include "game/audio/global_audio_player.h"
#include "game/audio/time_to_live.h"
#include "sound_player_fixture.h"

namespace {

using sb::test::tone;
using sbtest::soundItem;

constexpr float kFrame = 1.0f / 60.0f;

struct AudioPlayerTest : sbtest::SoundPlayerFixture {
    // Tests tell the clips apart by pointer, and their lengths decide which sounds still exist
    // when objects are counted.
    std::shared_ptr<sb::AudioClip> a = tone(0.5), b = tone(0.25), c = tone(0.75);

    // Clips of one-shots started by a call, newest last.
    std::vector<std::shared_ptr<const sb::AudioClip>> newClips(const AudioPlayer& p, size_t before) {
        // The clips are kept in a local so that both iterators belong to one vector. If clips have
        // ended and fewer than before remain, the clamp gives an empty result instead of a start
        // past the end.
        auto all = p.source->playingClips();
        return {all.begin() + std::ptrdiff_t(std::min(before, all.size())), all.end()};
    }
};

TEST_F(AudioPlayerTest, RegistersAtCreationWithTheSettingsVolumeFactors) {
    AudioPlayer* first = makePlayer({});
    EXPECT_EQ(GlobalAudioPlayer::of(world).audioPlayer.get(), first);
    EXPECT_EQ(first->source.get(), first->object().get<sb::AudioSource>());
    EXPECT_FLOAT_EQ(first->sfxVolume, 0.5f);
    EXPECT_FLOAT_EQ(first->musicVolume, 0.25f);

    // A change made later is seen by the next sound player, not by one that exists.
    settings->SFXVolume = 0.2f;
    AudioPlayer* second = makePlayer({soundItem("Hit", {a}, 0.5f)});
    EXPECT_EQ(GlobalAudioPlayer::of(world).audioPlayer.get(), second);
    EXPECT_FLOAT_EQ(first->sfxVolume, 0.5f);
    // The volume must be 0.5 * 0.2 = 0.1; the first player's factor would have given 0.25.
    GlobalAudioPlayer::of(world).PlaySFXAtPosition("Hit", {0, 0, 0});
    auto made = childrenNamed(second->object(), "Hit");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_FLOAT_EQ(made[0]->get<sb::AudioSource>()->volume, 0.5f * 0.2f);
}

TEST_F(AudioPlayerTest, FacadeIgnoresEmptyNamesAndAGoneSoundPlayer) {
    AudioPlayer* p = makePlayer({soundItem("Hit", {a})});
    sb::LogCapture log;
    GlobalAudioPlayer::of(world).PlaySFX("");
    GlobalAudioPlayer::of(world).PlaySFXAtPosition("", {1, 2, 3});
    GlobalAudioPlayer::of(world).PlaySFXAtPosition("", {1, 2, 3}, &p->object());
    EXPECT_TRUE(p->source->playingClips().empty());
    EXPECT_TRUE(p->object().children().empty());

    world.destroy(&p->object());
    world.frame(kFrame);
    EXPECT_FALSE(GlobalAudioPlayer::of(world).audioPlayer);
    // Counted once the player is gone. With a player, PlayMusic makes an object even for an
    // unknown name, so an equal count shows that the facade stops before that.
    size_t objects = world.objectCount();
    GlobalAudioPlayer::of(world).PlaySFX("Hit");
    GlobalAudioPlayer::of(world).PlaySFXAtPosition("Hit", {0, 0, 0});
    GlobalAudioPlayer::of(world).PlayMusic("Hit");
    EXPECT_EQ(world.objectCount(), objects);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(AudioPlayerTest, UnknownSoundNamesAreLoggedButUnknownMusicIsNot) {
    AudioPlayer* p = makePlayer({soundItem("Hit", {a})});
    sb::LogCapture log;
    GlobalAudioPlayer::of(world).PlaySFX("Nope");
    GlobalAudioPlayer::of(world).PlaySFXAtPosition("Nope2", {0, 0, 0});
    // Stops the test if a line is missing, as the checks below index the log.
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].level, sb::LogLevel::Info);
    EXPECT_EQ(log.lines()[0].text, "no sfx found with name: Nope");
    EXPECT_EQ(log.lines()[1].text, "no sfx found with name: Nope2");
    EXPECT_TRUE(p->object().children().empty());

    log.clear();
    GlobalAudioPlayer::of(world).PlayMusic("NoSuchMusic");
    EXPECT_TRUE(log.lines().empty());
    // The music object is made all the same, silent.
    auto music = rootsNamed("Music");
    // The object is called "Music" although "NoSuchMusic" was asked for, so its name does not come
    // from the sound.
    ASSERT_EQ(music.size(), 1u);
    EXPECT_FALSE(music[0]->get<sb::AudioSource>()->isPlaying());
}

// Should the three clips be equally likely, the chance that 60 plays miss one of them is about 3 *
// (2/3)^60, below one in ten billion.
TEST_F(AudioPlayerTest, EachPlayPicksOneOfTheClipsAtRandom) {
    AudioPlayer* p = makePlayer({soundItem("Hit", {a, b, c})});
    std::set<const sb::AudioClip*> plain, positioned;
    for (int i = 0; i < 60; ++i) {
        // Earlier tones are still playing, since a round lasts one frame and the shortest clip
        // 0.25 s, so only clips beyond this count belong to the new play.
        size_t before = p->source->playingClips().size();
        p->playSFX("Hit");
        auto started = newClips(*p, before);
        ASSERT_EQ(started.size(), 1u);
        plain.insert(started[0].get());

        p->playSFXAtPosition("Hit", {0, 0, 0});
        // A new sound is added as the last child, so the back one is from the call just made.
        positioned.insert(p->object().children().back()->get<sb::AudioSource>()->clip.get());
        world.frame(kFrame);
    }
    std::set<const sb::AudioClip*> all = {a.get(), b.get(), c.get()};
    EXPECT_EQ(plain, all);
    EXPECT_EQ(positioned, all);
}

TEST_F(AudioPlayerTest, PlainPlayOverlapsOnTheSharedSourceAndEveryEntryOfTheNamePlays) {
    // Both "Hit" entries play in list order, skipping "Other". The source ends with the second
    // one's volume, 0.8 * 0.5 = 0.4, and its loop flag.
    AudioPlayer* p = makePlayer({soundItem("Hit", {a}, 0.4f), soundItem("Other", {c}), soundItem("Hit", {b}, 0.8f, 0, true)});
    p->playSFX("Other");
    p->playSFX("Hit");
    auto clips = p->source->playingClips();
    ASSERT_EQ(clips.size(), 3u);
    EXPECT_EQ(clips[1].get(), a.get());
    EXPECT_EQ(clips[2].get(), b.get());
    // The last entry played sets the shared source.
    EXPECT_FLOAT_EQ(p->source->volume, 0.8f * 0.5f);
    EXPECT_TRUE(p->source->loop);
}

TEST_F(AudioPlayerTest, PositionedPlayMakesAPositionalSoundUnderThePlayersRoot) {
    sb::SceneObject* root = world.create("Services");
    // The offset tells world from local coordinates: a position taken as local to the root would
    // end at x = 11 instead of 1.
    root->setPosition({10, 0, 0});
    AudioPlayer* p = makePlayer({soundItem("Hit", {a}, 0.6f)}, root);
    p->playSFXAtPosition("Hit", {1, 2, 3});

    auto made = childrenNamed(*root, "Hit");
    ASSERT_EQ(made.size(), 1u);
    sb::SceneObject* sound = made[0];
    EXPECT_EQ(sound->position(), (sb::Vec3{1, 2, 3}));
    auto* s = sound->get<sb::AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->clip.get(), a.get());
    EXPECT_EQ(s->spatialBlend, 1.0f);
    EXPECT_EQ(s->minDistance, 4.0f);
    EXPECT_FLOAT_EQ(s->volume, 0.6f * 0.5f);
    EXPECT_EQ(s->mixerGroup, "SFX");
    EXPECT_FALSE(s->loop);
    EXPECT_TRUE(s->isPlaying());
    ASSERT_NE(sound->get<TimeToLive>(), nullptr);
    // The lifetime equals the clip's length, so the object does not outlast its sound by more than
    // the frame in which it starts.
    EXPECT_FLOAT_EQ(sound->get<TimeToLive>()->LifeTime, a->length());
    // The shared source is left alone.
    EXPECT_TRUE(p->source->playingClips().empty());
}

TEST_F(AudioPlayerTest, AttachedSoundFollowsItsParentAndALoopingOneStays) {
    AudioPlayer* p = makePlayer({soundItem("Engine", {b}, 1, 0, true)});
    sb::SceneObject* car = world.create("Car");
    // The sound is placed 1 above the car and keeps that offset, so moving the car to x = -5 takes
    // it to (-5, 1, 0).
    car->setPosition({5, 0, 0});
    GlobalAudioPlayer::of(world).PlaySFXAtPosition("Engine", {5, 1, 0}, car);
    auto made = childrenNamed(*car, "Engine");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(made[0]->get<sb::AudioSource>()->loop);
    // With a lifetime the object would be gone after 0.25 s, in the middle of its loop.
    EXPECT_EQ(made[0]->get<TimeToLive>(), nullptr);

    car->setPosition({-5, 0, 0});
    world.runSeconds(2);  // eight times the clip's length
    // Confirms that the object still exists before the old pointer in made is used again.
    ASSERT_EQ(childrenNamed(*car, "Engine").size(), 1u);
    EXPECT_EQ(made[0]->position(), (sb::Vec3{-5, 1, 0}));
    EXPECT_TRUE(made[0]->get<sb::AudioSource>()->isPlaying());
    EXPECT_TRUE(p->object().children().empty());
}

TEST_F(AudioPlayerTest, PositionedSoundIsRemovedWhenItsClipHasPlayed) {
    AudioPlayer* p = makePlayer({soundItem("Hit", {a})});  // 0.5 s
    p->playSFXAtPosition("Hit", {0, 0, 0});
    auto made = childrenNamed(p->object(), "Hit");
    ASSERT_EQ(made.size(), 1u);
    sb::ObjectRef sound = made[0];
    // After 29 frames the clip is at about 0.483 s. The thirtieth ends it, but the lifetime, which
    // began one frame later, needs a thirty-first.
    world.runFrames(29, kFrame);
    ASSERT_TRUE(sound);
    EXPECT_TRUE(sound->get<sb::AudioSource>()->isPlaying());
    world.runFrames(1, kFrame);  // 0.5 s: the clip is over
    ASSERT_TRUE(sound);
    EXPECT_FALSE(sound->get<sb::AudioSource>()->isPlaying());
    // Its lifetime started with its first frame.
    world.runFrames(1, kFrame);
    EXPECT_FALSE(sound);
}

struct GuardCase {
    const char* what;
    float before;       // s of game time before the first play
    float between;      // s of game time between the two plays
    int expectedSounds; // positioned objects made by the two plays
};
void PrintTo(const GuardCase& c, std::ostream* os) { *os << c.what; }

// Only the parameter interface is added, because AudioPlayerTest already brings testing::Test;
// TestWithParam would bring a second copy of that base.
class AudioPlayerRepeatGuard : public AudioPlayerTest, public testing::WithParamInterface<GuardCase> {};

TEST_P(AudioPlayerRepeatGuard, DropsPositionedPlaysTooSoonAfterTheLast) {
    const GuardCase& g = GetParam();
    // The clip lasts 0.75 s, longer than the widest gap of 0.6 s, so the first sound is still
    // there to be counted after the second play.
    AudioPlayer* p = makePlayer({soundItem("Hit", {c}, 1, 0.5f)});
    world.runSeconds(g.before);
    sb::LogCapture log;
    p->playSFXAtPosition("Hit", {0, 0, 0});
    world.runSeconds(g.between);
    p->playSFXAtPosition("Hit", {0, 0, 0});
    EXPECT_EQ(int(childrenNamed(p->object(), "Hit").size()), g.expectedSounds);
    // A dropped play is silent in the log as well, unlike an unknown name.
    EXPECT_TRUE(log.lines().empty());
}

// The guard is 0.5 s. A first play at 0.3 s is too close to time 0 and is dropped, but the second
// at 0.9 s passes, giving 1; at 0.6 s and 1.2 s both pass, giving 2.
INSTANTIATE_TEST_SUITE_P(, AudioPlayerRepeatGuard,
                         testing::Values(GuardCase{"0.2 s apart", 1, 0.2f, 1}, GuardCase{"0.6 s apart", 1, 0.6f, 2},
                                         // the last play counts as time 0 at the start
                                         GuardCase{"first play 0.3 s in", 0.3f, 0.6f, 1},
                                         GuardCase{"first play 0.6 s in", 0.6f, 0.6f, 2}));

TEST_F(AudioPlayerTest, RepeatGuardFollowsGameTimeAndNeverStopsPlainPlays) {
    AudioPlayer* p = makePlayer({soundItem("Hit", {c}, 1, 0.5f)});
    world.runSeconds(1);
    p->playSFXAtPosition("Hit", {0, 0, 0});
    world.time().timeScale = 0.2f;
    world.runSeconds(1);  // 0.2 s of game time
    // Dropped, as 0.2 s is below the guard of 0.5 s; on real time a whole second would have let it
    // through.
    p->playSFXAtPosition("Hit", {0, 0, 0});
    EXPECT_EQ(childrenNamed(p->object(), "Hit").size(), 1u);

    size_t before = p->source->playingClips().size();
    // Two plain plays in a row both start, although a positioned play has just been refused.
    p->playSFX("Hit");
    p->playSFX("Hit");
    EXPECT_EQ(p->source->playingClips().size(), before + 2);
}

TEST_F(AudioPlayerTest, PositionedPlayMakesOneObjectPerEntryUnlessTheFirstIsGuarded) {
    AudioPlayer* p = makePlayer({soundItem("Hit", {a}, 1, 0.5f), soundItem("Hit", {b})});
    // Gets the first entry past its guard, which counts from time 0.
    world.runSeconds(1);
    p->playSFXAtPosition("Hit", {0, 0, 0});
    auto made = childrenNamed(p->object(), "Hit");
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->get<sb::AudioSource>()->clip.get(), a.get());
    EXPECT_EQ(made[1]->get<sb::AudioSource>()->clip.get(), b.get());

    // The second entry has no guard of its own, but the first one's ends the call.
    world.runSeconds(0.1f);
    p->playSFXAtPosition("Hit", {0, 0, 0});
    // Both earlier sounds outlast the 0.1 s, so a play of the second entry alone would have made
    // this 3.
    EXPECT_EQ(childrenNamed(p->object(), "Hit").size(), 2u);
}

TEST_F(AudioPlayerTest, EveryPlayMusicAddsALoopingMusicObject) {
    makePlayer({soundItem("Music", {c, a}, 0.6f), soundItem("Hit", {b})});
    GlobalAudioPlayer::of(world).PlayMusic("Music");
    GlobalAudioPlayer::of(world).PlayMusic("Music");
    world.runSeconds(2);  // past the clip's end: it loops
    auto music = rootsNamed("Music");
    // The second call neither replaces nor stops the first one's object, so a caller that wants a
    // single track has to see to that itself.
    ASSERT_EQ(music.size(), 2u);
    for (sb::SceneObject* m : music) {
        auto* s = m->get<sb::AudioSource>();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->clip.get(), c.get());  // always the first clip
        EXPECT_TRUE(s->loop);
        // The music factor of 0.25 applies, giving 0.15; the factor for effects would give 0.3.
        EXPECT_FLOAT_EQ(s->volume, 0.6f * 0.25f);
        EXPECT_TRUE(s->isPlaying());
    }
}

}  // namespace

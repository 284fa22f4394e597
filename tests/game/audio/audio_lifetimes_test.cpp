/*
 * Checks how long sound-related objects last and when they act: TimeToLive removes its object
 * after a span of game time, PlaySFXOnStart plays one sound on its first frame, and SoundManager
 * keeps a single instance per world. The tests step a world in frames of 1/60 s, because starting
 * and removal are seen only after a frame has run. Objects expected to vanish are held by
 * sb::ObjectRef, which turns false on removal, where a plain pointer would dangle.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "game/audio/global_audio_player.h"
#include "game/audio/play_sfx_on_start.h"
#include "game/audio/sound_manager.h"
#include "game/audio/time_to_live.h"
#include "sound_player_fixture.h"

namespace {

using sb::test::tone;
using sbtest::soundItem;

constexpr float kFrame = 1.0f / 60.0f;

struct LifetimeCase {
    float timeScale;
    float lifeTime;   // s
    int framesAlive;  // frames of 1/60 s after the first one (its start) it is still there
    int framesGone;   // frames after the first one by whose end it is removed
};
// GoogleTest finds this by argument-dependent lookup and prints it for a failing case in place of
// raw bytes.
void PrintTo(const LifetimeCase& c, std::ostream* os) { *os << "scale " << c.timeScale << ", life " << c.lifeTime; }

class TimeToLiveTiming : public testing::TestWithParam<LifetimeCase> {};

TEST_P(TimeToLiveTiming, RemovesItsObjectLifeTimeOfGameTimeAfterItsStart) {
    const LifetimeCase& c = GetParam();
    sb::World world;
    world.time().timeScale = c.timeScale;
    sb::ObjectRef effect = world.create("Effect");
    // Set after adding, as code that adds one to a live object does.
    effect->add<TimeToLive>()->LifeTime = c.lifeTime;
    // This frame only starts the component; the lifetime is counted from the next one.
    world.frame(kFrame);
    world.runFrames(c.framesAlive, kFrame);
    EXPECT_TRUE(effect);
    world.runFrames(c.framesGone - c.framesAlive, kFrame);
    EXPECT_FALSE(effect);
}

// The frames needed are life * 60 / scale: 1 * 60 / 0.5 = 120, and 0.25 * 60 = 15. Being alive one
// frame earlier pins the removal to a single frame.
INSTANTIATE_TEST_SUITE_P(, TimeToLiveTiming,
                         testing::Values(LifetimeCase{1, 1, 59, 60}, LifetimeCase{0.5f, 1, 119, 120},
                                         LifetimeCase{1, 0.25f, 14, 15}));

TEST(TimeToLive, CountsFromTheFirstActivationAndStandsStillWithTime) {
    sb::World world;
    sb::SceneObject* o = world.create("Projectile");
    o->setActive(false);
    o->add<TimeToLive>()->LifeTime = 0.5f;
    sb::ObjectRef ref = o;
    // One second while inactive, twice the lifetime, must not use up any of it.
    world.runFrames(60, kFrame);
    o->setActive(true);
    // That leaves 29 counted frames, about 0.483 s of the 0.5 s.
    world.runFrames(30, kFrame);  // started in the first of them
    EXPECT_TRUE(ref);

    world.time().timeScale = 0;  // paused
    world.runFrames(120, kFrame);
    EXPECT_TRUE(ref);
    world.time().timeScale = 1;
    // The thirtieth counted frame reaches 0.5 s, so the pause before it added nothing.
    world.runFrames(1, kFrame);
    EXPECT_FALSE(ref);
}

struct PlaySFXOnStartTest : sbtest::SoundPlayerFixture {};

TEST_F(PlaySFXOnStartTest, PlaysOnceAtItsObjectAndTheSoundFollowsIt) {
    // Much longer than the two frames run here, so a second sound would be found beside the first.
    auto clip = tone(0.75);
    makePlayer({soundItem("Spawn", {clip})});
    sb::SceneObject* pickup = world.create("Pickup");
    pickup->setPosition({3, 0, 0});
    pickup->add<PlaySFXOnStart>()->sfx = "Spawn";
    world.frame(kFrame);
    auto sounds = childrenNamed(*pickup, "Spawn");
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0]->position(), (sb::Vec3{3, 0, 0}));
    EXPECT_TRUE(sounds[0]->get<sb::AudioSource>()->isPlaying());

    pickup->setPosition({-2, 0, 1});
    // Switching the object off and on must not play the sound again, as the start happens only
    // once.
    pickup->setActive(false);
    pickup->setActive(true);
    world.frame(kFrame);
    sounds = childrenNamed(*pickup, "Spawn");
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0]->position(), (sb::Vec3{-2, 0, 1}));
}

TEST_F(PlaySFXOnStartTest, WithoutASoundNameNothingHappens) {
    // A working sound player is present, so the silence comes from the empty name.
    makePlayer({soundItem("Spawn", {tone(0.1)})});
    sb::SceneObject* pickup = world.create("Pickup");
    pickup->add<PlaySFXOnStart>();
    sb::LogCapture log;
    world.frame(kFrame);
    EXPECT_TRUE(pickup->children().empty());
    EXPECT_TRUE(log.lines().empty());
}

TEST(SoundManager, TheFirstOneSurvivesSceneLoadsAndLaterCopiesRemoveThemselves) {
    sb::World world;
    sb::SceneObject* first = world.create("MenuSounds");
    first->add<SoundManager>();
    sb::ObjectRef firstRef = first;
    EXPECT_EQ(SoundManager::instance(world).get(), first->get<SoundManager>());
    EXPECT_TRUE(first->keepOnSceneLoad());

    ASSERT_TRUE(sb::SceneManager::of(world).loadSceneNow("00_Startup"));
    ASSERT_TRUE(firstRef);

    // The menu scene visited again brings its own copy.
    sb::ObjectRef copy = world.create("MenuSounds");
    // The copy removes itself by the end of the next frame, while the first instance stays
    // registered.
    copy->add<SoundManager>();
    world.frame(kFrame);
    EXPECT_FALSE(copy);
    EXPECT_EQ(SoundManager::instance(world).get(), firstRef->get<SoundManager>());

    // Once a level start has removed it, the next one takes over.
    world.destroy(firstRef.get());
    world.frame(kFrame);
    EXPECT_FALSE(SoundManager::instance(world));
    sb::SceneObject* next = world.create("MenuSounds");
    next->add<SoundManager>();
    world.frame(kFrame);
    EXPECT_EQ(SoundManager::instance(world).get(), next->get<SoundManager>());
}

}  // namespace

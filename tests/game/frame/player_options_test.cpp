// The stored game and accessibility choices: read once per world, bad stored values
// replaced by the default with one line, choices stepped and stored.
#include "game/frame/player_options.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/world.h"

namespace {

// Stored preferences outlast a world, so the choices' keys are deleted both before and after a
// test. Otherwise a value left by one test would be the next one's starting point.
struct PlayerOptionsTest : testing::Test {
    sb::LogCapture log;
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    static void clear() {
        for (const PlayerOptions::Choice& c : PlayerOptions::choices()) sb::Preferences::get().deleteKey(c.key);
    }
};

TEST_F(PlayerOptionsTest, NothingStoredGivesTheGameAsAuthored) {
    sb::World world;
    const PlayerOptions& o = PlayerOptions::of(world);
    EXPECT_EQ(o.difficulty, Difficulty::Normal);
    EXPECT_FALSE(o.hitStop);
    EXPECT_TRUE(o.screenShake);
    EXPECT_TRUE(o.slowMotion);
    EXPECT_EQ(o.textScale, 100);
    EXPECT_FALSE(o.colourSafeBars || o.subtitles || o.touchRepeat);
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(PlayerOptionsTest, ABadStoredValueFallsBackToTheDefaultWithOneWarningLine) {
    struct Case {
        const char* key;
        int stored;
        int fallback;
    };
    // The 120 lies between 100 and 150, both accepted sizes, yet it is refused: text scale takes
    // listed values, not a range.
    const Case cases[] = {{"Difficulty", 7, int(Difficulty::Normal)}, {"TextScale", 120, 100}, {"ScreenShake", -1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        log.clear();
        sb::Preferences::get().setInt(c.key, c.stored);
        // Made after the bad value is stored, because a world reads its options once.
        sb::World world;
        const PlayerOptions& o = PlayerOptions::of(world);
        EXPECT_EQ(o.get(*PlayerOptions::choice(c.key)), c.fallback);
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_NE(log.errors()[0].find(c.key), std::string::npos) << log.errors()[0];
        EXPECT_NE(log.errors()[0].find(std::to_string(c.stored)), std::string::npos) << log.errors()[0];
        // The default is stored back: the next start is quiet.
        EXPECT_EQ(sb::Preferences::get().getInt(c.key), c.fallback);
        // The log is not cleared here, so a count still at 1 means this second world added no line
        // of its own.
        sb::World again;
        PlayerOptions::of(again);
        EXPECT_EQ(log.errors().size(), 1u);
    }
}

// From Normal one step up gives Hard, the next wraps round to Easy, and a step of -1 from Easy
// wraps back to Hard.
TEST_F(PlayerOptionsTest, SteppingWrapsThroughTheChoicesAndIsStoredForTheNextStart) {
    sb::World world;
    PlayerOptions& o = PlayerOptions::of(world);
    const PlayerOptions::Choice& difficulty = *PlayerOptions::choice("Difficulty");
    o.step(difficulty);
    EXPECT_EQ(o.difficulty, Difficulty::Hard);
    o.step(difficulty);
    EXPECT_EQ(o.difficulty, Difficulty::Easy);
    o.step(difficulty, -1);
    EXPECT_EQ(o.difficulty, Difficulty::Hard);

    o.set(*PlayerOptions::choice("TextScale"), 150);
    // The refusal adds one log line and leaves the 150 in place, which is what the next world
    // reads.
    o.set(*PlayerOptions::choice("TextScale"), 175);  // refused
    EXPECT_EQ(log.errors().size(), 1u);

    // A second world has to take its values from the preferences, so this shows that step and set
    // stored them and did not just change the first world's copy.
    sb::World next;
    EXPECT_EQ(PlayerOptions::of(next).difficulty, Difficulty::Hard);
    EXPECT_EQ(PlayerOptions::of(next).textScale, 150);
}

}  // namespace

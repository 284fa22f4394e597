#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "support/dump_reading.h"
#include "support/run_app.h"
#include "support/scratch_dir.h"

using nlohmann::json;

namespace {

using test::objectAt;

bool shown(const json& dump, const std::string& path) {
    const json* o = objectAt(dump, path);
    return o && (*o)["activeInHierarchy"] == true;
}

// The enemies the level's waves list at its first frame: every one must fall to win.
int enemiesOfTheLevel(const json& first) {
    int n = 0;
    for (const auto& o : first["objects"])
        for (const auto& c : o["components"])
            if (c["type"] == "EnemyWaveSystem")
                for (const auto& wave : c["fields"]["EnemyWaves"]) n += int(wave["EnemyList"].size());
    return n;
}

struct Played {
    test::AppRun run;
    json first, end;
};

// The bot plays one level headless in a fresh data folder, without adverts (their
// rewarded offer would pause the fight), for at most `seconds` of game time.
Played play(const test::ScratchDir& dir, int level, int seed, double seconds, const std::string& more) {
    Played p;
    p.run = test::runApp("--headless --no-ads --level " + std::to_string(level) + " --seed " + std::to_string(seed) +
                         " --seconds " + std::to_string(seconds) + " --data-dir " + dir.file("data") +
                         " --dump-state-at 1:" + dir.file("first.json") + " --dump-state " + dir.file("end.json") +
                         " " + more);
    p.first = dir.json("first.json");
    p.end = dir.json("end.json");
    return p;
}

// What a won level leaves: the level-complete screen, 200 coins for each enemy of the
// level, and the next level unlocked (a fresh folder stores none, which reads as 0).
void expectWon(const Played& p, int level) {
    ASSERT_FALSE(p.first.is_discarded()) << p.run.output;
    ASSERT_FALSE(p.end.is_discarded()) << p.run.output;
    EXPECT_NE(p.run.output.find("autoplay: level " + std::to_string(level) + " won"), std::string::npos) << p.run.output;
    EXPECT_TRUE(shown(p.end, "UI/LevelComplete"));
    EXPECT_FALSE(shown(p.end, "UI/GameOver"));
    const int enemies = enemiesOfTheLevel(p.first);
    EXPECT_GT(enemies, 0);
    EXPECT_EQ(p.end["preferences"].value("Coins", -1), 200 * enemies);
    EXPECT_EQ(p.end["preferences"].value("LevelsUnlocked", 0), 1);
}

// Game seconds the bot is given for a level: later levels are longer and fuller.
double timeLimit(int level) { return 90 + 15 * level; }

class AutoplayLevel : public testing::TestWithParam<int> {};

// Each level played from outside by the bot at the keyboard, to the end screen. ctest
// runs each case on its own (see CMakeLists.txt), the short ones by default.
TEST_P(AutoplayLevel, TheBotWinsTheLevelWithinItsTime) {
    const int level = GetParam();
    test::ScratchDir dir;
    Played p = play(dir, level, level + 1, timeLimit(level), "--autoplay");
    ASSERT_EQ(p.run.code, 0) << p.run.output;
    expectWon(p, level);
}

INSTANTIATE_TEST_SUITE_P(Levels, AutoplayLevel, testing::Range(0, 20));

// The same bot on the on-screen controls: the stick and the buttons under its fingers.
TEST(AutoplayApp, TheBotWinsTheFirstLevelOnTheTouchScreen) {
    test::ScratchDir dir;
    Played p = play(dir, 0, 3, timeLimit(0) * 2, "--autoplay --input touch");
    ASSERT_EQ(p.run.code, 0) << p.run.output;
    expectWon(p, 0);
}

// Walking into the enemies without guarding or striking loses: the game-over screen,
// no coins and nothing unlocked.
TEST(AutoplayApp, TheLosingBotIsBeatenAndUnlocksNothing) {
    test::ScratchDir dir;
    Played p = play(dir, 2, 1, 120, "--autoplay=lose");
    ASSERT_EQ(p.run.code, 0) << p.run.output;
    ASSERT_FALSE(p.end.is_discarded()) << p.run.output;
    EXPECT_NE(p.run.output.find("autoplay: level 2 lost"), std::string::npos) << p.run.output;
    EXPECT_TRUE(shown(p.end, "UI/GameOver"));
    EXPECT_FALSE(shown(p.end, "UI/LevelComplete"));
    EXPECT_EQ(p.end["preferences"].value("Coins", 0), 0);
    EXPECT_FALSE(p.end["preferences"].contains("LevelsUnlocked"));
}

// A bad autoplay command line is refused with one line naming the option.
TEST(AutoplayApp, BadAutoplayOptionsAreNamed) {
    test::ScratchDir dir;
    const std::string script = dir.write("s.txt", "0.1 key down D\n");
    const struct {
        std::string args, error;
    } cases[] = {
        {"--autoplay=draw", "--autoplay=draw: expected --autoplay, --autoplay=win or --autoplay=lose"},
        {"--autoplay --script " + script, "--autoplay and --script both drive the input; give one"},
        {"--autoplay-levels 3", "--autoplay-levels is for --autoplay runs; add --autoplay"},
        {"--autoplay --autoplay-levels 0", "--autoplay-levels expects a whole number of levels from 1, got '0'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        test::AppRun r = test::runApp("--headless --frames 5 --data-dir " + dir.file("data") + " " + c.args);
        EXPECT_EQ(r.code, 2) << r.output;
        EXPECT_NE(r.output.find(c.error), std::string::npos) << r.output;
    }
}

}  // namespace

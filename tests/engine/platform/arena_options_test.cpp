/*
 * Feeds command lines for the arena and the brawl benchmark to the option parser and checks the
 * resulting options or the exact error text. The first test covers accepted combinations,
 * including values one option sets on behalf of others. The second goes through a table of
 * rejected ones, where each line must produce a single message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/options.h"

namespace {

// Puts a program name in front, since the parser takes arguments in the form main receives them.
// The list is passed by value, so the insertion touches only this copy.
sb::ParseResult parse(std::vector<const char*> args) {
    args.insert(args.begin(), "sidebrawl");
    return sb::parseOptions(int(args.size()), args.data());
}

TEST(ArenaOptions, TheArenaAndTheBenchmarkTakeTheirValues) {
    auto arena = parse({"--scene", "Arena", "--arena-enemy", "Kicker", "--arena-enemies", "40"});
    // GoogleTest evaluates the streamed part only on failure, so errors[0] is not read while the
    // list is empty.
    ASSERT_TRUE(arena.errors.empty()) << arena.errors[0];
    EXPECT_EQ(arena.options.arenaEnemy, "Kicker");
    EXPECT_EQ(arena.options.arenaEnemies, 40);
    EXPECT_FALSE(arena.options.benchBrawl);

    auto bench = parse({"--bench-brawl", "200", "--headless"});
    ASSERT_TRUE(bench.errors.empty()) << bench.errors[0];
    // The benchmark option alone picks the scene, the number of enemies and the run length. The
    // two frame constants add up to the 660 that an error message below mentions.
    EXPECT_EQ(bench.options.scene, "Arena");
    EXPECT_EQ(bench.options.arenaEnemies, 200);
    EXPECT_EQ(bench.options.frames, sb::kBrawlWarmUpFrames + sb::kBrawlMeasuredFrames);

    // Adding the player switches the benchmark to another scene, with adverts off.
    auto fight = parse({"--bench-brawl", "50", "--brawl-player"});
    ASSERT_TRUE(fight.errors.empty()) << fight.errors[0];
    EXPECT_EQ(fight.options.scene, "ArenaFight");
    EXPECT_EQ(fight.options.arenaEnemies, 50);
    EXPECT_TRUE(fight.options.noAds);

    // The enemy count is also accepted for ArenaFight, although the error text speaks of the Arena
    // scene only.
    auto played = parse({"--scene", "ArenaFight", "--arena-enemies", "30"});
    ASSERT_TRUE(played.errors.empty()) << played.errors[0];
    EXPECT_EQ(played.options.arenaEnemies, 30);
}

TEST(ArenaOptions, BadValuesAreNamed) {
    struct Case {
        std::vector<const char*> args;
        std::string error;
    };
    // The number cases sit at the edges: -1 and 2001 fall just outside 0 to 2000, and the
    // benchmark also refuses 0 because its range starts at 1. The remaining cases are options that
    // contradict each other, lack a value or lack the option they belong to.
    const std::vector<Case> cases = {
        {{"--scene", "Arena", "--arena-enemies", "-1"}, "--arena-enemies expects a number of enemies from 0 to 2000, got '-1'"},
        {{"--scene", "Arena", "--arena-enemies", "many"}, "--arena-enemies expects a number of enemies from 0 to 2000, got 'many'"},
        {{"--scene", "Arena", "--arena-enemies", "2001"}, "--arena-enemies expects a number of enemies from 0 to 2000, got '2001'"},
        {{"--bench-brawl", "0"}, "--bench-brawl expects a number of enemies from 1 to 2000, got '0'"},
        {{"--scene", "Arena", "--arena-enemy", ""}, "--arena-enemy expects an enemy name, got an empty text"},
        {{"--arena-enemy", "Kicker"}, "--arena-enemy is for the Arena scene only; add --scene Arena"},
        {{"--scene", "01_Game", "--arena-enemies", "5"}, "--arena-enemies is for the Arena scene only; add --scene Arena"},
        {{"--bench-brawl", "5", "--scene", "01_Game"}, "--bench-brawl runs the Arena scene, not '01_Game'; drop --scene"},
        {{"--bench-brawl", "5", "--arena-enemies", "7"}, "--bench-brawl N gives the number of enemies; drop --arena-enemies"},
        {{"--bench-brawl", "5", "--frames", "10"}, "--bench-brawl runs 660 frames of its own; drop --frames and --seconds"},
        {{"--bench-brawl"}, "--bench-brawl needs a number of enemies"},
        {{"--brawl-player"}, "--brawl-player is for --bench-brawl only; add --bench-brawl N"},
        {{"--screenshot-frames", "5:3:/tmp"}, "--screenshot-frames expects A:B:DIR with frames 1 <= A <= B, got '5:3:/tmp'"},
        {{"--screenshot-frames", "0:3:/tmp"}, "--screenshot-frames expects A:B:DIR with frames 1 <= A <= B, got '0:3:/tmp'"},
        {{"--screenshot-frames", "1:3"}, "--screenshot-frames expects A:B:DIR with frames 1 <= A <= B, got '1:3'"},
    };
    for (const Case& c : cases) {
        auto r = parse(c.args);
        // Exactly one error, so a bad value must not set off follow-up complaints. This also
        // guards the access to errors[0] on the next line.
        ASSERT_EQ(r.errors.size(), 1u) << c.error;
        EXPECT_EQ(r.errors[0], c.error);
    }
}

}  // namespace

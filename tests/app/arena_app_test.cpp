/*
 * Runs the application headless in its arena scenes and in its brawl benchmark, with a scratch
 * folder for each test. The two scene tests read the state dump written at the end of the run,
 * walk its objects and count them by component or tag. The other two read the printed output, for
 * a refused enemy name and for the benchmark's result line. The seeds are fixed in the runs whose
 * outcome is examined.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/dump_reading.h"
#include "support/run_app.h"
#include "support/scratch_dir.h"

namespace {

TEST(ArenaApp, TheShippedArenaDealsThreeAttackersAmongTheChosenEnemies) {
    test::ScratchDir dir;
    test::AppRun r = test::runApp("--headless --scene Arena --arena-enemy Kicker --arena-enemies 7 --seed 3 --frames 20 "
                                  "--data-dir " + dir.file("data") + " --dump-state " + dir.file("s.json"));
    ASSERT_EQ(r.code, 0) << r.output;
    nlohmann::json doc = dir.json("s.json");
    int enemies = 0, engaged = 0, hovering = 0;
    for (const auto& o : doc["objects"]) {
        const nlohmann::json* ai = test::componentOf(o, "EnemyAI");
        // Objects without this component, such as the training dummy checked below, must not enter
        // the enemy count.
        if (!ai) continue;
        ++enemies;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The space in the pattern means a bare "Kicker" would fail.
        EXPECT_EQ(o["name"].get<std::string>().rfind("Kicker ", 0), 0u) << o["name"];
        std::string tactic = (*ai)["fields"]["enemyTactic"];
        engaged += tactic == "ENGAGE";
        hovering += tactic == "KEEPMEDIUMDISTANCE";
    }
    // Since 3 and 4 add up to 7, no enemy is left with a third tactic.
    EXPECT_EQ(enemies, 7);
    EXPECT_EQ(engaged, 3);
    EXPECT_EQ(hovering, 4);
    EXPECT_TRUE(test::objectAt(doc, "TrainingDummy"));
}

TEST(ArenaApp, AnEnemyTheGameDoesNotHaveStopsTheRunBeforeItStarts) {
    test::ScratchDir dir;
    test::AppRun r = test::runApp("--headless --scene Arena --arena-enemy Nobody --frames 1 --data-dir " + dir.file("data"));
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_NE(r.output.find("--arena-enemy Nobody: no enemy of that name (Characters/Enemies/Nobody is no object template); enemies: Brawler, Heavy, Kicker"),
              std::string::npos)
        << r.output;
}

TEST(ArenaApp, TheBenchmarkPrintsOneLineOfItsMeasuredSteps) {
    test::ScratchDir dir;
    test::AppRun r = test::runApp("--headless --bench-brawl 5 --seed 1 --data-dir " + dir.file("data"));
    ASSERT_EQ(r.code, 0) << r.output;
    size_t at = r.output.find("BRAWL ");
    ASSERT_NE(at, std::string::npos) << r.output;
    // Cuts from the marker up to the line end, so text on later lines cannot reach the scan below.
    std::string line = r.output.substr(at, r.output.find('\n', at) - at);
    double mean = 0, p95 = 0, median = 0, p99 = 0;
    char tail = 0;
    // The result is the number of values read. The last %c matches only if something follows the
    // fourth number, which would make it 5; a different n or steps stops the scan early and gives
    // less than 4. So 4 means the whole line has this form.
    ASSERT_EQ(std::sscanf(line.c_str(),
                          "BRAWL mode=headless n=5 steps=600 step_mean_us=%lf step_p95_us=%lf step_median_us=%lf "
                          "step_p99_us=%lf%c",
                          &mean, &p95, &median, &p99, &tail),
              4)
        << line;
    // Only that they were measured: a loaded machine's outliers can put the mean anywhere
    // against the percentiles, which are ranks of one sorted series.
    EXPECT_GT(mean, 0);
    EXPECT_GT(median, 0);
    EXPECT_LE(median, p95);
    EXPECT_LE(p95, p99);
    // The search resumes 6 characters on, just behind the "BRAWL " already found, so a repeat on
    // the same line fails too.
    EXPECT_EQ(r.output.find("BRAWL", at + 6), std::string::npos) << "one line only";
}

TEST(ArenaApp, InTheFightingArenaThePlayerAndTheCrowdTradeBlowsAndTheRunGoesOn) {
    test::ScratchDir dir;
    test::AppRun r = test::runApp("--headless --scene ArenaFight --arena-enemies 30 --seed 2 --frames 600 --no-ads "
                                  "--data-dir " + dir.file("data") + " --dump-state " + dir.file("s.json"));
    ASSERT_EQ(r.code, 0) << r.output;
    nlohmann::json doc = dir.json("s.json");
    int enemies = 0, hurt = 0;
    // Points into doc, which must stay alive and unchanged while this is used.
    const nlohmann::json* player = nullptr;
    for (const auto& o : doc["objects"]) {
        const nlohmann::json* health = test::componentOf(o, "HealthSystem");
        if (!health) continue;
        const auto& f = (*health)["fields"];
        if (o["tag"] == "Player") {
            player = &o;
            EXPECT_GT(f["CurrentHp"].get<int>(), 0);
            const nlohmann::json* fighter = test::componentOf(o, "BrawlFighter");
            ASSERT_NE(fighter, nullptr) << "the player is played by script";
            // Struck: hurt now, or healed back at least once.
            EXPECT_TRUE(f["CurrentHp"] < f["MaxHp"] || (*fighter)["fields"]["heals"].get<int>() > 0) << o.dump();
            continue;
        }
        // Other objects may have health as well; they count neither as crowd nor as hurt.
        if (o["tag"] != "Enemy") continue;
        ++enemies;
        hurt += f["CurrentHp"] < f["MaxHp"];
    }
    // The player's checks sit inside the loop and would be skipped silently if no object had the
    // tag.
    ASSERT_NE(player, nullptr);
    // Its blows land: enemies are hurt or gone.
    EXPECT_TRUE(hurt > 0 || enemies < 30) << enemies << " enemies, " << hurt << " hurt";
    EXPECT_GT(enemies, 0) << "the crowd outlasts the run";
}

}  // namespace

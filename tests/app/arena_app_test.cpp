#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "support/run_app.h"
#include "support/scratch_dir.h"

namespace {

TEST(ArenaApp, AnEnemyTheGameDoesNotHaveStopsTheRunBeforeItStarts) {
    test::ScratchDir dir;
    test::AppRun r = test::runApp("--headless --scene Arena --arena-enemy Nobody --frames 1 --data-dir " + dir.file("data"));
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_NE(r.output.find("--arena-enemy Nobody: no enemy of that name (Characters/Enemies/Nobody is no object template); enemies: "),
              std::string::npos)
        << r.output;
}

TEST(ArenaApp, TheBenchmarkPrintsOneLineOfItsMeasuredSteps) {
    test::ScratchDir dir;
    test::AppRun r = test::runApp("--headless --bench-brawl 5 --seed 1 --data-dir " + dir.file("data"));
    ASSERT_EQ(r.code, 0) << r.output;
    std::smatch m;
    std::regex line(R"((^|\n)BRAWL mode=headless n=5 steps=600 step_mean_us=([0-9.]+) step_p95_us=([0-9.]+)\n)");
    ASSERT_TRUE(std::regex_search(r.output, m, line)) << r.output;
    EXPECT_GT(std::stod(m[2]), 0);
    EXPECT_GE(std::stod(m[3]), std::stod(m[2]) * 0.5);
    EXPECT_EQ(r.output.find("BRAWL", size_t(m.position(0)) + 6), std::string::npos) << "one line only";
}

}  // namespace

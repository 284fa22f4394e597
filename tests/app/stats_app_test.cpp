// --stats: one read-out a second of the frame's phases and the renderer's counts.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>
#include <sstream>
#include <string>

#include "support/run_app.h"
#include "support/scratch_dir.h"

namespace {

TEST(StatsApp, HeadlessRunsPrintEveryPhaseOnceAClockSecond) {
    test::ScratchDir dir;
    // 150 frames at 60 Hz: two whole seconds, the third not reached.
    test::AppRun r = test::runApp("--headless --scene Arena --arena-enemies 5 --stats --frames 150 --seed 1 --data-dir " +
                                  dir.file("data"));
    ASSERT_EQ(r.code, 0) << r.output;
    // The fields in order: the frame and each phase as mean/max ms, then the counts.
    const std::vector<std::string> timed = {"frame_ms", "input", "fixed", "update", "anim", "render", "swap", "audio"};
    const std::vector<std::string> counts = {"objects", "meshes", "draws", "shadow_draws", "triangles"};
    std::istringstream lines(r.output);
    int seen = 0;
    for (std::string l; std::getline(lines, l);) {
        if (l.rfind("STATS", 0) != 0) continue;
        ++seen;
        std::istringstream fields(l.substr(6));
        std::string field;
        fields >> field;
        EXPECT_EQ(field, "frames=60") << l;
        for (const std::string& name : timed) {
            fields >> field;
            double mean = -1, max = -1;
            char tail = 0;
            EXPECT_EQ(std::sscanf(field.c_str(), (name + "=%lf/%lf%c").c_str(), &mean, &max, &tail), 2) << l;
            EXPECT_GE(mean, 0) << name;
            EXPECT_GE(max, mean) << name;
        }
        for (const std::string& name : counts) {
            fields >> field;
            long n = -1;
            EXPECT_EQ(std::sscanf(field.c_str(), (name + "=%ld").c_str(), &n), 1) << l;
            EXPECT_GE(n, 0) << name;
        }
        EXPECT_FALSE(fields >> field) << "nothing more: " << l;
    }
    EXPECT_EQ(seen, 2) << r.output;
}

TEST(StatsApp, WithoutTheOptionNothingIsPrinted) {
    test::ScratchDir dir;
    test::AppRun r = test::runApp("--headless --scene Arena --arena-enemies 5 --frames 150 --seed 1 --data-dir " + dir.file("data"));
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.output.find("STATS"), std::string::npos) << r.output;
}

}  // namespace

// --stats: one read-out a second of the frame's phases and the renderer's counts.
#include <gtest/gtest.h>

#include <regex>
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
    // Each phase shows two numbers with two decimals, parted by a slash, as in "=0.12/3.40".
    const std::string ms = "=[0-9]+\\.[0-9]{2}/[0-9]+\\.[0-9]{2}";
    // Objects and meshes must be at least 1, while the draw and triangle counts may be 0 in a
    // headless run.
    const std::regex line("^STATS frames=60 frame_ms" + ms + " input" + ms + " fixed" + ms + " update" + ms + " anim" +
                          ms + " render" + ms + " swap" + ms + " audio" + ms +
                          " objects=[1-9][0-9]* meshes=[1-9][0-9]* draws=[0-9]+ shadow_draws=[0-9]+ triangles=[0-9]+$");
    std::istringstream lines(r.output);
    int seen = 0;
    for (std::string l; std::getline(lines, l);) {
        // Searching from position 0 backwards finds the word at the start of the line or not at
        // all, so other output is skipped.
        if (l.rfind("STATS", 0) != 0) continue;
        ++seen;
        EXPECT_TRUE(std::regex_match(l, line)) << l;
    }
    // The loop alone would pass with no read-out printed, so the count is checked too.
    EXPECT_EQ(seen, 2) << r.output;
}

TEST(StatsApp, WithoutTheOptionNothingIsPrinted) {
    test::ScratchDir dir;
    test::AppRun r = test::runApp("--headless --scene Arena --arena-enemies 5 --frames 150 --seed 1 --data-dir " + dir.file("data"));
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.output.find("STATS"), std::string::npos) << r.output;
}

}  // namespace

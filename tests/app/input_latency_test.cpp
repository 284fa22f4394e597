// The input-to-pixels harness: a scripted press at a known frame, a screenshot a frame
// with and without it, and the first frame whose pixels differ.
#include <gtest/gtest.h>

#include <string>

#include "support/run_app.h"

namespace {

std::string harness(const std::string& args) {
    return std::string("env INPUT_LATENCY_VIDEO=offscreen SIDEBRAWL_APP=") + test::appPath() +
           " FRAME_DIFF=" + test::frameDiffPath() + " " + test::sourceDir() + "/scripts/input-latency " + args;
}

TEST(InputLatency, APunchShowsInTheFrameThatReadsItWhereverThePressFalls) {
    // Two press frames: a harness that named a fixed frame, or one off by one, fails one.
    for (const char* frame : {"30", "33"}) {
        SCOPED_TRACE(frame);
        test::AppRun r = test::runProgram(harness("--case attack --window 320x180 --frame " + std::string(frame)), "");
        if (r.output.find("exit 3") != std::string::npos) GTEST_SKIP() << "no offscreen GL here: " << r.output;
        ASSERT_EQ(r.code, 0) << r.output;
        EXPECT_NE(r.output.find("LATENCY case=attack press_frame=" + std::string(frame) + " first_changed_frame=" + frame +
                                " frames=1 ms=16.7 ("),
                  std::string::npos)
            << r.output;
    }
}

TEST(InputLatency, TwoRunsWithoutAPressSaveTheSameFrames) {
    // What the harness rests on: the saved frames repeat, so only the press can change them.
    test::AppRun r = test::runProgram(std::string("sh -c 'd=$(mktemp -d) && for k in a b; do mkdir $d/$k && "
                                                  "SDL_VIDEODRIVER=offscreen ") +
                                          test::appPath() +
                                          " --scene 01_Game --level 0 --no-ads --seed 1 --window 320x180 --frames 24 "
                                          "--data-dir $d/data-$k --screenshot-frames 18:24:$d/$k || exit 9; done; " +
                                          test::frameDiffPath() + " $d/a $d/b; rc=$?; rm -rf $d; exit $rc'",
                                      "");
    if (r.code == 9) GTEST_SKIP() << "no offscreen GL here: " << r.output;
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("no frame changed"), std::string::npos) << r.output;
}

}  // namespace

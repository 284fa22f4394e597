#include <gtest/gtest.h>

#include "support/run_app.h"

using test::AppRun;
using test::runApp;

namespace {

TEST(App, HeadlessRunsTheAskedFramesAndExitsZero) {
    AppRun r = runApp("--headless --frames 600 --seed 1");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("ran 600 frames"), std::string::npos) << r.output;
}

TEST(App, BadCommandLinesNameTheOption) {
    struct Case {
        const char* args;
        const char* message;
    };
    for (const Case& c : {Case{"--frames ten", "--frames expects a whole number"},
                          Case{"--seconds", "--seconds needs a number of seconds"},
                          Case{"--seed -x", "--seed expects a whole number"},
                          Case{"--bogus", "unknown option '--bogus'"},
                          Case{"--dump-state-at state.json", "--dump-state-at expects FRAME:FILE"},
                          Case{"--dump-state-at 0:state.json", "--dump-state-at expects FRAME:FILE"},
                          Case{"--dump-state-at 30:", "--dump-state-at expects FRAME:FILE"},
                          Case{"--player", "--player needs a character name"}}) {
        AppRun r = runApp(c.args);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << ": " << r.output;
    }
}

TEST(App, HelpListsTheOptions) {
    AppRun r = runApp("--help");
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.output.find("--headless"), std::string::npos);
}

}  // namespace

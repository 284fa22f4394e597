/*
 * Starts the real program with command lines and checks its exit code, its printed output and the
 * picture it leaves behind. One test follows a good screenshot request through to the saved file,
 * the other walks a table of bad requests that must each end with a code and a message.
 */
#include <gtest/gtest.h>

#include "support/temp_path.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/render/texture.h"
#include "support/run_app.h"

using test::AppRun;
using test::runApp;

namespace {

TEST(RenderApp, ScreenshotAfterTheAskedFramesAtTheAskedScale) {
    auto path = test::tempPath("render_app_shot", ".png");
    // A picture left by an earlier run would otherwise pass for this one's.
    std::remove(path.c_str());
    // The last argument 0 keeps a video driver already set in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    AppRun r = runApp("--window 320x180 --frames 3 --screenshot " + path + " --screenshot-scale 2 --seed 1");
    // Only exit code 3 together with this message skips; any other failure counts.
    if (r.code == 3 && r.output.find("cannot make a window") != std::string::npos) GTEST_SKIP() << r.output;
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("ran 3 frames"), std::string::npos) << r.output;
    std::string err;
    auto img = sb::loadPictureFile(path, err);
    ASSERT_TRUE(img) << err;
    // 320x180 at scale 2 gives 640x360.
    EXPECT_EQ(img->width(), 640);
    EXPECT_EQ(img->height(), 360);
    std::remove(path.c_str());
}

TEST(RenderApp, BadScreenshotRequestsAreRefusedWithAReason) {
    struct Case { const char* args; int code; const char* message; };
    for (Case c : {Case{"--headless --frames 1 --screenshot x.png", 2, "--screenshot needs a window"},
                   Case{"--frames 0 --screenshot x.png", 2, "--screenshot needs at least one frame"},
                   Case{"--screenshot-scale 0", 2, "--screenshot-scale expects a whole number from 1 to 8"},
                   Case{"--window 12x", 2, "--window expects a size like 1280x720"},
                   Case{"--screenshot", 2, "--screenshot needs a file"}}) {
        AppRun r = runApp(c.args);
        EXPECT_EQ(r.code, c.code) << c.args << ": " << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << ": " << r.output;
    }
}

}  // namespace

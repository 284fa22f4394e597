/*
 * Presses the A key by script in a windowed run of the main menu, once with --dev and once
 * without, and compares the traces: the picture file, the stored counter and the component in the
 * state dump. pressA prepares the folder and starts the run, so storedShotNumber is meaningful
 * only after it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/dump_reading.h"
#include "support/run_app.h"
#include "support/scratch_dir.h"

using nlohmann::json;

namespace {

// Drawn through SDL's offscreen driver (EGL, no X server), so a screenshot is real.
test::AppRun pressA(const test::ScratchDir& dir, const std::string& extra) {
    // Starting from 7 makes the result predictable: a shot is saved as 7.png and the counter moves
    // to 8, while an ignored key leaves 7.
    dir.write("data/preferences.json", R"({"ssNo": 7})");
    dir.write("a.txt", "0.10 key down A\n0.15 key up A\n");
    return test::runProgram(std::string("SDL_VIDEODRIVER=offscreen ") + test::appPath(), "--no-ads --scene 00_MainMenu --frames 30 --window 320x180 --data-dir " + dir.file("data") +
                        " --script " + dir.file("a.txt") + " --dump-state " + dir.file("dump.json") + " " + extra);
}

int storedShotNumber(const test::ScratchDir& dir) {
    std::ifstream in(dir.file("data/preferences.json"));
    // A missing counter reads as -1, which neither expected value can match.
    return json::parse(in).value("ssNo", -1);
}

TEST(DeveloperMode, TheAKeySavesNumberedScreenshotsOnlyWithDev) {
    {
        // Each half has its own folder, so the picture from the first cannot be found by the
        // second.
        test::ScratchDir dir;
        test::AppRun r = pressA(dir, "--dev");
        // Skipping leaves the whole test, so the half without --dev runs only where drawing
        // worked.
        if (r.code == 3) GTEST_SKIP() << "no GL context here: " << r.output;
        ASSERT_EQ(r.code, 0) << r.output;
        EXPECT_TRUE(std::filesystem::exists(dir.file("data/7.png"))) << r.output;
        EXPECT_EQ(storedShotNumber(dir), 8);
        std::ifstream in(dir.file("dump.json"));
        const json dump = json::parse(in);
        const json* tools = test::objectAt(dump, "DeveloperTools");
        ASSERT_TRUE(tools);
        const json* taker = test::componentOf(*tools, "ScreenShotTaker");
        ASSERT_TRUE(taker);
        EXPECT_EQ((*taker)["fields"]["ssNo"], 8);
    }
    {
        test::ScratchDir dir;
        test::AppRun r = pressA(dir, "");
        ASSERT_EQ(r.code, 0) << r.output;
        EXPECT_FALSE(std::filesystem::exists(dir.file("data/7.png")));
        EXPECT_EQ(storedShotNumber(dir), 7);
        std::ifstream in(dir.file("dump.json"));
        const json dump = json::parse(in);
        // Looks through all objects, so the component may not sit under another name either.
        for (const auto& o : dump["objects"]) EXPECT_FALSE(test::componentOf(o, "ScreenShotTaker")) << o["path"];
    }
}

TEST(DeveloperMode, HelpNamesTheOption) {
    test::AppRun r = test::runApp("--help");
    EXPECT_EQ(r.code, 0);
    // The space after the option keeps a longer one that begins with --dev from matching.
    EXPECT_NE(r.output.find("--dev "), std::string::npos) << r.output;
}

}  // namespace

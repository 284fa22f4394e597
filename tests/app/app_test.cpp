#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/run_app.h"
#include "support/temp_folder.h"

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
                          Case{"--bogus", "unknown option '--bogus'"}}) {
        AppRun r = runApp(c.args);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << ": " << r.output;
    }
}

TEST(App, PathsOfTheWrongKindAreRefusedBeforeTheRun) {
    sb::test::TempFolder dir;
    const std::string folder = dir.str(), file = dir.str() + "/plain.txt";
    std::ofstream(file) << "kept";
    struct Case {
        std::string args;
        std::string message;
    };
    const std::string run = "--headless --frames 5 ";
    const Case cases[] = {
        {run + "--script " + folder, folder + ": is a folder, not an input script"},
        {run + "--record " + folder, "--record: " + folder + ": is a folder, not a file"},
        {run + "--dump-state " + folder, "--dump-state: " + folder + ": is a folder, not a file"},
        {run + "--dump-state " + folder + "/missing/state.json", "--dump-state: " + folder + "/missing/state.json: cannot write, its folder does not exist"},
        {run + "--record " + folder + "/missing/input.txt", "--record: " + folder + "/missing/input.txt: cannot write, its folder does not exist"},
        {run + "--data-dir " + file, "--data-dir: " + file + ": is a file, not a folder"},
        // Checked before a window opens.
        {"--frames 1 --screenshot " + folder, "--screenshot: " + folder + ": is a folder, not a file"},
    };
    for (const Case& c : cases) {
        AppRun r = runApp(c.args);
        EXPECT_EQ(r.code, 2) << c.args << ": " << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << ": " << r.output;
    }
    std::ifstream in(file);
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "kept");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << "nothing was written";
}

TEST(App, HelpListsTheOptions) {
    AppRun r = runApp("--help");
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.output.find("--headless"), std::string::npos);
}

}  // namespace

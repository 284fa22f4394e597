/*
 * Runs the application with one command line at a time and judges it by its exit code, by text in
 * its output and by what it leaves on disk. A completed run or the help text gives 0, and a
 * command line the program refuses gives 2. The tests share no state: those that need files make a
 * temporary folder of their own and inspect it after the run.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/run_app.h"
#include "support/temp_folder.h"

using test::AppRun;
using test::runApp;

namespace {

TEST(App, HeadlessRunsTheAskedFramesAndExitsZero) {
    AppRun r = runApp("--headless --no-ads --frames 600 --seed 1");
    EXPECT_EQ(r.code, 0) << r.output;
    // The exit code alone would not tell a full run from one that stopped early; the printed count
    // does.
    EXPECT_NE(r.output.find("ran 600 frames"), std::string::npos) << r.output;
}

TEST(App, BadCommandLinesNameTheOption) {
    struct Case {
        const char* args;
        const char* message;
    };
    // The three FRAME:FILE cases each break one part: no colon, frame 0, and nothing after the
    // colon. The second shows that 0 is refused although it is a whole number.
    for (const Case& c : {Case{"--frames ten", "--frames expects a whole number"},
                          Case{"--seconds", "--seconds needs a number of seconds"},
                          Case{"--seed -x", "--seed expects a whole number"},
                          Case{"--bogus", "unknown option '--bogus'"},
                          Case{"--dump-state-at state.json", "--dump-state-at expects FRAME:FILE"},
                          Case{"--dump-state-at 0:state.json", "--dump-state-at expects FRAME:FILE"},
                          Case{"--dump-state-at 30:", "--dump-state-at expects FRAME:FILE"},
                          Case{"--player", "--player needs a character name"},
                          Case{"--quality Ultra", "--quality expects Low, Medium or High, got 'Ultra'"}}) {
        AppRun r = runApp(c.args);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << ": " << r.output;
    }
}

TEST(App, PathsOfTheWrongKindAreRefusedBeforeTheRun) {
    sb::test::TempFolder dir;
    const std::string folder = dir.str(), file = dir.str() + "/plain.txt";
    // The unnamed stream is destroyed at the end of this statement, so the text is written out
    // before the application starts.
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
    // The one entry is plain.txt, and the empty braces give the end iterator. A stray output file
    // or a newly made "missing" folder would raise the count.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << "nothing was written";
}

TEST(App, LeftoversOfInterruptedWritesAreClearedAtStart) {
    namespace fs = std::filesystem;
    sb::test::TempFolder dir;
    // No process id goes above 2^22, so 4194305 wrote its temporaries and died.
    const std::string live = std::to_string(::getpid());
    struct Case {
        std::string name;
        bool kept;
    };
    // A file goes when its name ends in .tmp, the id of a dead process, an underscore and a
    // number. notes.tmp4194305_x has the dead id but no number after the underscore, so it stays.
    const Case cases[] = {
        {"preferences.json.tmp4194305_0", false},
        {"remote_config.json.tmp4194305_12", false},
        {"icons/MoreAppIcon_0.png.tmp4194305_3", false},
        {"icons/MoreAppIcon_1.png.tmp" + live + "_0", true},  // a writer still running
        {"icons/MoreAppIcon_1.png", true},
        {"notes.tmp", true},
        {"notes.tmp4194305_x", true},
        {"backup.tmpl", true},
    };
    // An output stream creates no folders, so without this the icons cases would never reach the
    // disk.
    fs::create_directories(dir.path / "icons");
    for (const Case& c : cases) std::ofstream(dir.path / c.name) << "bytes";
    AppRun r = runApp("--headless --frames 1 --data-dir " + dir.str());
    EXPECT_EQ(r.code, 0) << r.output;
    // The 3 is the number of cases with kept false; adding another such case changes it.
    EXPECT_NE(r.output.find("removed 3 files left by an interrupted write"), std::string::npos) << r.output;
    for (const Case& c : cases) EXPECT_EQ(fs::exists(dir.path / c.name), c.kept) << c.name;
}

TEST(App, HelpListsTheOptions) {
    AppRun r = runApp("--help");
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.output.find("--headless"), std::string::npos);
}

}  // namespace

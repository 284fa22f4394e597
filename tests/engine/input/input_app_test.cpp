/*
 * Runs the whole application headless with input scripts and judges it by its exit code, printed
 * output and dumped state. Scripts are written to temporary files and passed by path, and a
 * script's own quit or a frame limit ends the run. Bad scripts and paths have to give exit code 2
 * and a message naming the file, with the line where there is one.
 */
#include <gtest/gtest.h>

#include "support/temp_path.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/input/input_script.h"
#include "support/run_app.h"
#include "support/scratch_dir.h"

using test::AppRun;
using test::runApp;

namespace {

// The stream is a temporary, so the file is flushed and closed before the path is returned. An
// existing file of that name is overwritten, and the caller removes it.
std::string tempFile(const char* name, const std::string& text) {
    auto path = (std::filesystem::temp_directory_path() / name).string();
    std::ofstream(path) << text;
    return path;
}

TEST(InputApp, ScriptsPlayHeadlessAndTheirQuitEndsTheRun) {
    std::string script = tempFile("input_app_play.txt", "0.2 key down Space\n0.3 key up Space\n0.5 quit\n");
    auto rec = test::tempPath("input_app_rec", ".txt");
    AppRun r = runApp("--headless --script " + script + " --record " + rec);
    ASSERT_EQ(r.code, 0) << r.output;
    // No frame limit is given: the quit at 0.5 s ends the run after 30 frames of 1/60 s.
    EXPECT_NE(r.output.find("ran 30 frames"), std::string::npos) << r.output;
    std::vector<std::string> errors;
    auto back = sb::InputScript::load(rec, errors);
    ASSERT_TRUE(back) << errors.at(0);
    // The quit is recorded as well, so replaying the recording also ends by itself.
    ASSERT_EQ(back->events.size(), 3u);
    EXPECT_EQ(back->events[0].event.key, sb::Key::Space);
    EXPECT_EQ(back->events[2].event.type, sb::DeviceEvent::Type::Quit);
    std::remove(script.c_str());
    std::remove(rec.c_str());
}

TEST(InputApp, BadScriptsAndRecordPathsAreNamed) {
    std::string bad = tempFile("input_app_bad.txt", "0.1 key down A\n0.2 key down Nope\n");
    AppRun r = runApp("--headless --frames 5 --script " + bad);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find(bad + ":2: unknown key 'Nope'"), std::string::npos) << r.output;
    r = runApp("--headless --frames 5 --script /nonexistent/s.txt");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find("/nonexistent/s.txt: cannot read"), std::string::npos) << r.output;
    r = runApp("--headless --frames 5 --record /nonexistent/dir/r.txt");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find("/nonexistent/dir/r.txt: cannot write"), std::string::npos) << r.output;
    std::remove(bad.c_str());
}

// Pausing and resuming through the interface, found by path; frame 75 falls between.
TEST(InputApp, ScriptsPressInterfaceElementsByPath) {
    // Frame 75 is 1.25 s into the run: after the press at about 1.0 s, before the Resume click at
    // 1.5 s. The 120 frames last 2 s, which leaves time to resume.
    struct Case {
        const char* what;
        const char* script;
        bool pausedAt75;
    };
    for (const Case& c : {
             Case{"clicks", "1.0 click UI/HUD/PauseButton\n1.5 click UI/Pause/Panel/Column/Resume\n", true},
             Case{"a touch held and let go",
                  "1.0 pointer down 1 at UI/HUD/PauseButton\n1.1 pointer up 1 at UI/HUD/PauseButton 5 -5\n"
                  "1.5 click UI/Pause/Panel/Column/Resume\n",
                  true},
             // Dragged off the button before letting go: no press.
             Case{"a touch dragged away", "1.0 pointer down 1 at UI/HUD/PauseButton\n1.1 pointer move 1 at UI/HUD/PauseButton 0 -300\n"
                  "1.2 pointer up 1 at UI/HUD/PauseButton 0 -300\n", false}}) {
        SCOPED_TRACE(c.what);
        // A new directory for each case keeps saved data and dumps of one run out of the next.
        test::ScratchDir dir;
        // Without adverts: the pause menu's advert would cover the Resume button.
        AppRun r = runApp("--headless --scene 01_Game --seed 1 --frames 120 --no-ads --data-dir " + dir.file("data") +
                          " --script " + dir.write("ui.txt", c.script) + " --dump-state-at 75:" + dir.file("at75.json") +
                          " --dump-state " + dir.file("end.json"));
        ASSERT_EQ(r.code, 0) << r.output;
        auto at75 = dir.json("at75.json"), end = dir.json("end.json");
        // A dump that failed to parse comes back as a discarded value, which must be ruled out
        // before it is indexed.
        ASSERT_FALSE(at75.is_discarded());
        ASSERT_FALSE(end.is_discarded());
        // Pausing sets the time scale to 0, yet script times go on counting; otherwise the Resume
        // click would never come.
        EXPECT_EQ(at75["timeScale"], c.pausedAt75 ? 0 : 1);
        EXPECT_EQ(end["timeScale"], 1);
        for (const auto& o : at75["objects"])
            if (o["path"] == "UI/Pause") {
                EXPECT_EQ(o["activeSelf"], c.pausedAt75);
            }
    }
}

// The game is not paused in this run, so the Resume button is not active and cannot be clicked.
// The path is looked up when the event is due, which is why the message carries the time as well
// as the line.
TEST(InputApp, AnElementThatIsNotThereStopsTheRunNamingIt) {
    test::ScratchDir dir;
    std::string script = dir.write("ui.txt", "0.5 key down Space\n1.0 click UI/Pause/Panel/Column/Resume\n");
    AppRun r = runApp("--headless --scene 01_Game --seed 1 --frames 120 --data-dir " + dir.file("data") + " --script " +
                      script);
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_NE(r.output.find(script + ":2: at 1.000 s: no active object 'UI/Pause/Panel/Column/Resume'"), std::string::npos)
        << r.output;
    // Gives DX without DY; an offset needs both or neither.
    r = runApp("--headless --frames 5 --script " + dir.write("bad.txt", "0.1 pointer down 1 at UI/HUD 3\n"));
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_NE(r.output.find("bad.txt:1: expected 'TIME pointer down|move|up ID at PATH [DX DY]'"), std::string::npos)
        << r.output;
}

}  // namespace

#include <gtest/gtest.h>

#include "support/temp_path.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/input/input_script.h"
#include "support/run_app.h"

using test::AppRun;
using test::runApp;

namespace {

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
    EXPECT_NE(r.output.find("ran 30 frames"), std::string::npos) << r.output;
    std::vector<std::string> errors;
    auto back = sb::InputScript::load(rec, errors);
    ASSERT_TRUE(back) << errors.at(0);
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

}  // namespace

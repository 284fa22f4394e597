/*
 * Tests the content checker and the app's command line. Some tests write a small content folder,
 * call checkContent() in this process and search the errors a LogCapture collected. Others start
 * the app through runApp(), which sends its output to a file in a scratch folder and hands back
 * exit status and text. The app runs also cover the headless state dump and the --scene option.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "content_fixture.h"
#include "content_test_types.h"
#include "engine/core/content_check.h"
#include "engine/core/log.h"
#include "support/app_path.h"

using namespace sb;

namespace {

// status is the exit code, or -1 if the process did not exit normally, for example when a signal
// ended it.
struct AppRun {
    int status;
    std::string output;
};

// Runs the app through the shell and waits for it to end. args go into the command line as they
// stand, so the shell splits them at spaces. The error stream is joined to the output after the
// redirect to the file; in the other order it would miss the file.
AppRun runApp(const std::string& args, const std::string& outFile) {
    std::string cmd = std::string(test::appPath()) + " " + args + " > " + outFile + " 2>&1";
    int rc = std::system(cmd.c_str());
    std::ifstream in(outFile);
    std::ostringstream s;
    s << in.rdbuf();
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, s.str()};
}

// True when one single error line holds all the parts. Spreading them over two lines is not
// enough, so a message is tied to the file and place it belongs to.
bool anyErrorHas(const LogCapture& log, std::initializer_list<std::string> parts) {
    for (const auto& e : log.errors()) {
        bool all = true;
        for (const auto& p : parts) all = all && e.find(p) != std::string::npos;
        if (all) return true;
    }
    return false;
}

}  // namespace

TEST(ContentCheck, ShippedContentIsSound) {
    sbtest::TempContent scratch;  // only for its folder
    AppRun r = runApp("--check-content", scratch.file("out.txt"));
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST(ContentCheck, ReportsEachProblemWithFileAndPlace) {
    sbtest::TempContent content;
    content.write("build.json", R"({"scenes": ["Scenes/Good", "Scenes/Missing", "Scenes/Broken"]})");
    content.write("Scenes/Good.json", R"({"type": "scene", "objects": [{"template": "Unit"}]})");
    content.write("Scenes/Broken.json", R"({"type": "scene", "objects": [{"name": "A",
        "components": [{"type": "AllKinds", "fields": {"target": "B"}}]}]})");
    content.write("Unit.json", R"({"type": "template", "root": {"name": "U",
        "components": [{"type": "AllKinds", "fields": {"spawn": "Effects/Nope", "count": true}}]}})");
    // The comma after "template" is left out. The parser notices at the next text, whose last
    // character is column 26, the place expected below.
    content.write("Loose/Malformed.json", "{\"type\": \"template\" \"root\": {}}");
    content.write("Loose/Twice.json", R"({"type": "template", "root": {}})");
    // Same path as Twice.json apart from the extension, which makes this the file that can never
    // be loaded.
    content.write("Loose/Twice.txt", "shadowed");
    LogCapture log;
    // Six problems are planted; the count may be higher because the check also reports other
    // things, such as files the code loads by name.
    EXPECT_GE(checkContent(), 6);
    EXPECT_TRUE(anyErrorHas(log, {"build.json: /scenes/1", "Scenes/Missing"}));
    EXPECT_TRUE(anyErrorHas(log, {"Scenes/Broken.json: /objects/0/components/0/fields/target", "no object \"B\""}));
    EXPECT_TRUE(anyErrorHas(log, {"Unit.json: /root/components/0/fields/spawn", "missing resource \"Effects/Nope\""}));
    EXPECT_TRUE(anyErrorHas(log, {"Unit.json: /root/components/0/fields/count", "expected a whole number"}));
    EXPECT_TRUE(anyErrorHas(log, {"Loose/Malformed.json: malformed JSON at line 1, column 26"}));
    EXPECT_TRUE(anyErrorHas(log, {"Loose/Twice.txt: can never be loaded"}));
    // Good.json uses the template Unit, whose two field errors must be charged to Unit.json and
    // not to the scene.
    EXPECT_FALSE(anyErrorHas(log, {"Good.json"}));
}

TEST(ContentCheck, SoundContentHasNoProblems) {
    sbtest::TempContent content;
    content.write("build.json", R"({"scenes": ["Scenes/Only"]})");
    content.write("Scenes/Only.json", R"({"type": "scene", "objects": [{"template": "Unit", "name": "U1"}]})");
    content.write("Unit.json", R"({"type": "template", "root": {"components": [{"type": "AllKinds"}]}})");
    LogCapture log;
    // The returned count is not tested, as this folder may still give the errors allowed below.
    checkContent();
    // Only what the game's code asks for by name is missing from this small folder.
    for (const auto& e : log.errors())
        EXPECT_TRUE(e.find("that the code loads by this name, found no file") != std::string::npos ||
                    e.find(": cannot be read") != std::string::npos)
            << e;
}

TEST(ContentApp, HeadlessRunDumpsSceneObjectsPreferencesAndTimeScale) {
    sbtest::TempContent scratch;
    std::string data = scratch.file("data");
    // Lands in the folder passed as --data-dir, so the 5 must come back under preferences in the
    // dump.
    scratch.write("data/preferences.json", R"({"Coins": 5})");
    std::string dump = scratch.file("state.json");
    AppRun r = runApp("--headless --frames 30 --scene 00_Startup --data-dir " + data + " --dump-state " + dump,
                      scratch.file("out.txt"));
    ASSERT_EQ(r.status, 0) << r.output;
    std::ifstream in(dump);
    auto doc = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(doc.is_discarded());
    EXPECT_EQ(doc["scene"]["name"], "00_Startup");
    EXPECT_EQ(doc["scene"]["index"], 0);  // the start-up scene
    EXPECT_EQ(doc["timeScale"], 1);
    EXPECT_EQ(doc["frameCount"], 30);
    EXPECT_EQ(doc["preferences"]["Coins"], 5);
    bool found = false;
    // The path must be present, and the object there must be active and have a list of components;
    // otherwise found stays or becomes false.
    for (const auto& o : doc["objects"])
        if (o["path"] == "SceneSwitch") found = o["activeInHierarchy"] == true && o["components"].is_array();
    EXPECT_TRUE(found) << doc.dump(2);
}

TEST(ContentApp, SceneOptionNamesTheSceneOrFailsClearly) {
    sbtest::TempContent scratch;
    std::string data = scratch.file("data");
    AppRun ok = runApp("--headless --frames 1 --scene 00_Startup --data-dir " + data, scratch.file("ok.txt"));
    EXPECT_EQ(ok.status, 0) << ok.output;
    AppRun bad = runApp("--headless --frames 1 --scene Nowhere --data-dir " + data, scratch.file("bad.txt"));
    EXPECT_NE(bad.status, 0);
    EXPECT_NE(bad.output.find("scene \"Nowhere\" is not in the build list"), std::string::npos) << bad.output;
    // --scene is the last argument and has no value. This usage error has the fixed status 2,
    // while an unknown scene only has to give a non-zero one.
    AppRun missing = runApp("--headless --scene", scratch.file("missing.txt"));
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.output.find("--scene needs a scene name"), std::string::npos) << missing.output;
}

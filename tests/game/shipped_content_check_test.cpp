// Each kind of broken content the game would trip over, made in a copy of the shipped
// content, gives exactly its one error line from the content check.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "../engine/core/content_fixture.h"
#include "engine/core/content_check.h"
#include "engine/core/log.h"

namespace fs = std::filesystem;

namespace {

struct Breakage {
    const char* what;
    // Takes the copy's folder as an argument because the table is built before any copy exists;
    // edit, write and remove just return a function that does the work later.
    std::function<void(const std::string& root)> breakIt;
    const char* line;  // after the copy's folder
};

void PrintTo(const Breakage& b, std::ostream* os) { *os << b.what; }

// Reads in binary so the bytes go back unchanged; a file that cannot be opened gives empty text,
// which edit then reports as a text not found.
std::string readText(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the one occurrence of `from` in a file of the copy.
std::function<void(const std::string&)> edit(const char* file, const char* from, const char* to) {
    // Copies the pointers, not the text, so file, from and to must outlive the returned function;
    // the string literals of the table do.
    return [=](const std::string& root) {
        std::string path = root + "/" + file, text = readText(path);
        // find gives the first match, and a later one would stay as it was, so from must be text
        // that hits the place the expected line names.
        size_t at = text.find(from);
        // Leaves this function alone, not the test body: the case is marked failed and the check
        // still runs on the copy as it is.
        ASSERT_NE(at, std::string::npos) << from << " not in " << file;
        text.replace(at, std::string(from).size(), to);
        // The unnamed stream closes at the end of the statement, so the text is written out before
        // the check reads it.
        std::ofstream(path, std::ios::binary) << text;
    };
}

std::function<void(const std::string&)> write(const char* file, const char* text) {
    return [=](const std::string& root) { std::ofstream(root + "/" + file, std::ios::binary) << text; };
}

std::function<void(const std::string&)> remove(const char* file) {
    // fs::remove returns false when there was no such file, so a renamed file fails its case
    // instead of breaking nothing.
    return [=](const std::string& root) { ASSERT_TRUE(fs::remove(root + "/" + file)) << file; };
}

class ShippedContentCheck : public testing::TestWithParam<Breakage> {};

TEST_P(ShippedContentCheck, ReportsTheBreakageInOneLine) {
    // Read before the copy is made: checkContent takes no folder and its errors are expected under
    // the copy's root, so from then on the content folder has to be the copy.
    std::string shipped = sb::contentDir();
    sbtest::TempContent copy;
    fs::copy(shipped, copy.root(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    GetParam().breakIt(copy.root());
    sb::LogCapture log;
    sb::checkContent();
    std::vector<std::string> expected = {copy.root() + "/" + GetParam().line};
    // Compares the whole list, so a second error caused by the same breakage, or a fault already
    // in the shipped content, fails the case too.
    EXPECT_EQ(log.errors(), expected);
}

// Places in the expected lines count from 0, so /events/1/time is the time of the second event.
// The edits quote shipped text, so changing those values in the content needs the same change
// here.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShippedContentCheck,
    testing::Values(
        Breakage{"ad configuration with a negative time", edit("ads/simulated_networks.json", "\"loadSeconds\": 0.5", "\"loadSeconds\": -1"),
                 "ads/simulated_networks.json: /AdMob/banner/loadSeconds: expected a number of seconds, 0 or more, got -1"},
        Breakage{"sprite sheet over a missing picture", write("Bad.sprite.json", R"({"texture": "ui/Nothing"})"),
                 "Bad.sprite.json: /texture: missing resource \"ui/Nothing\""},
        Breakage{"animation file with a time that is no number",
                 edit("anim/examples/boxer_punch.clip.json", "\"time\": 0.15", "\"time\": \"soon\""),
                 "anim/examples/boxer_punch.clip.json: /events/1/time: expected a number, got \"soon\""},
        Breakage{"app settings with a null", write("platform/app.json", R"({"pingPort": null})"),
                 "platform/app.json: /pingPort: expected a whole number, got null"},
        Breakage{"app settings deleted", remove("platform/app.json"), "platform/app.json: cannot be read"},
        Breakage{"a template the code loads by name deleted", remove("GameCamera.json"),
                 "GameCamera: expected the ObjectTemplate that the code loads by this name, found no file"},
        Breakage{"unknown input action", edit("InputManager.json", "\"Action\": \"Punch\"", "\"Action\": \"Punsh\""),
                 "InputManager.json: /root/components/0/fields/keyBoardControls/8/Action: expected an input action "
                 "(Punch, Kick, Jump, Run, Defend, Left, Right, Up, Down, Submit, Cancel, Pause), got \"Punsh\""},
        Breakage{"touch button with an unknown action", edit("UI.json", "\"actionDown\": \"Kick\"", "\"actionDown\": \"Kik\""),
                 "UI.json: /root/children/1/children/1/children/1/components/2/fields/actionDown: expected empty or an "
                 "input action (Punch, Kick, Jump, Run, Defend, Left, Right, Up, Down, Submit, Cancel, Pause), got \"Kik\""},
        Breakage{"unknown animation event", edit("anim/examples/boxer_punch.clip.json", "\"Check4Hit\"", "\"Chek4Hit\""),
                 "anim/examples/boxer_punch.clip.json: /events/1/call: expected an operation that a component answers, "
                 "got \"Chek4Hit\""}));

}  // namespace

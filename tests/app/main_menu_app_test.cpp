// The main menu played from outside with the keyboard: the back key's quit question.
#include <gtest/gtest.h>

#include <string>

#include "support/dump_reading.h"
#include "support/run_app.h"
#include "support/scratch_dir.h"

namespace {

bool activeAt(const nlohmann::json& dump, const std::string& path) {
    const nlohmann::json* o = test::objectAt(dump, path);
    return o && (*o)["activeInHierarchy"] == true;
}

// Escape is both the back key and the pause key: on the main menu the one press must
// open the quit question and leave it open, and a second press close it.
TEST(MainMenuApp, EscapeOpensTheQuitQuestionAndASecondEscapeClosesIt) {
    test::ScratchDir dir;
    std::string script = dir.write("esc.txt",
                                   "1.50 key down Escape\n1.55 key up Escape\n"
                                   "2.50 key down Escape\n2.55 key up Escape\n");
    test::AppRun r = test::runApp("--headless --no-ads --scene 00_MainMenu --data-dir " + dir.file("data") + " --script " +
                                  script + " --frames 170 --dump-state-at 120:" + dir.file("open.json") +
                                  " --dump-state " + dir.file("closed.json"));
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(activeAt(dir.json("open.json"), "UI/QuitPanel"));
    EXPECT_FALSE(activeAt(dir.json("closed.json"), "UI/QuitPanel"));
    EXPECT_EQ(r.output.find("rror"), std::string::npos) << r.output;
}

}  // namespace

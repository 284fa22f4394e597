// The shipped touch controls played from outside, as a finger would: the stick walks
// the player and lets go, the buttons punch and kick, the history shows what was pressed.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/dump_reading.h"
#include "support/empty_street.h"
#include "support/run_app.h"
#include "support/scratch_dir.h"

using nlohmann::json;

namespace {

using test::componentOf;
using test::objectAt;

// These paths serve both as pointer targets in the scripts and as object paths in the dumps.
const std::string kStick = "UI/TouchScreenControls/Stick/Base";
const std::string kButtons = "UI/TouchScreenControls/Buttons/";

// The text in dumps is joined on directly after the script's path, so it has to begin with a
// space. Besides exit code 0, the run may not print the word "error" anywhere.
std::string run(const test::ScratchDir& dir, const std::string& script, const std::string& dumps) {
    test::AppRun r = test::runApp("--headless --scene 01_Game --seed 4 --input touch --data-dir " + dir.file("data") +
                                  test::emptyStreetOption(dir) + " --script " + dir.write("touch.txt", script) + dumps);
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.output.find("error"), std::string::npos) << r.output;
    return r.output;
}

// The dump must hold a Player, since the looked-up pointer is used without a check.
float playerX(const json& doc) { return (*objectAt(doc, "Player"))["position"][0]; }
std::string playerState(const json& doc) {
    return (*componentOf(*objectAt(doc, "Player"), "UnitState"))["fields"]["currentState"];
}
// Keeps the order in which the dump lists the icons, which the tests compare as newest first.
std::vector<std::string> history(const json& doc) {
    std::vector<std::string> names;
    for (const auto& o : doc["objects"])
        if (o["parent"] == "UI/TouchScreenControls/History") names.push_back(o["name"]);
    return names;
}

TEST(TouchControlsApp, TheStickWalksThePlayerRightAndStopsWhenReleasedThenTheButtonsPunchAndKick) {
    test::ScratchDir dir;
    // At 60 frames a second, the dump frames fall around these steps: 15 (0.25 s) is before the
    // touch, 60 (1.0 s) while the stick is held, 100 (1.67 s) after its release, 104 (1.73 s)
    // during the punch press and 142 (2.37 s) just after the kick press.
    const std::string script = "0.30 pointer down 1 at " + kStick + " 20 0\n" +  //
                               "0.40 pointer move 1 at " + kStick + " 90 10\n" +  // out past the rim
                               "1.60 pointer up 1 at " + kStick + " 90 10\n" +    //
                               "1.70 pointer down 2 at " + kButtons + "Punch\n" + //
                               "1.75 pointer up 2 at " + kButtons + "Punch\n" +   //
                               "2.30 pointer down 3 at " + kButtons + "Kick\n" +  //
                               "2.35 pointer up 3 at " + kButtons + "Kick\n" +    //
                               "2.60 quit\n";
    run(dir, script,
        " --dump-state-at 15:" + dir.file("start.json") + " --dump-state-at 60:" + dir.file("walking.json") +
            " --dump-state-at 100:" + dir.file("released.json") + " --dump-state-at 104:" + dir.file("punch.json") +
            " --dump-state-at 142:" + dir.file("kick.json"));
    const json start = dir.json("start.json"), walking = dir.json("walking.json"), released = dir.json("released.json");
    // Screen right is world -x: half a second of walking at full speed takes him over a unit.
    EXPECT_LT(playerX(walking), playerX(start) - 1);
    // The stick stays held from frame 60 until 1.60 s, so he covers another 0.6 s of walking
    // before the release.
    EXPECT_LT(playerX(released), playerX(walking) - 1);
    EXPECT_EQ((*objectAt(released, "Player"))["velocity"][0], 0);
    const json* knob = objectAt(walking, kStick + "/Knob");
    ASSERT_TRUE(knob);
    // Held past the rim, the knob stops at it.
    const auto& at = (*componentOf(*knob, "RectTransform"))["fields"]["anchoredPosition"];
    // The finger is at (90, 10), about 90.6 from the middle, but the knob's offset has to have
    // length 66.
    EXPECT_NEAR(std::hypot(float(at[0]), float(at[1])), 66, 0.01);
    EXPECT_EQ(playerState(dir.json("punch.json")), "PUNCH");
    EXPECT_EQ(playerState(dir.json("kick.json")), "KICK");
    // The kick came last, so its icon is listed first.
    EXPECT_EQ(history(dir.json("kick.json")), (std::vector<std::string>{"Kick", "Punch"}));
}

TEST(TouchControlsApp, TheHistoryKeepsTheTwentyNewestIcons) {
    test::ScratchDir dir;
    const char* actions[] = {"Punch", "Kick", "Jump", "Run", "Defend"};
    std::ostringstream script;
    std::vector<std::string> newestFirst;
    double t = 0.2;
    // Presses start 0.05 s apart and last 0.02 s, so pointer 2 is up again before its next press.
    for (int i = 0; i < 25; ++i, t += 0.05) {
        script << t << " pointer down 2 at " << kButtons << actions[i % 5] << '\n'
               << t + 0.02 << " pointer up 2 at " << kButtons << actions[i % 5] << '\n';
        // Inserting at the front builds the list in the order the history shows, newest first.
        newestFirst.insert(newestFirst.begin(), actions[i % 5]);
    }
    // The extra 0.1 s lets the last press be handled before the dump at exit.
    script << t + 0.1 << " quit\n";
    run(dir, script.str(), " --dump-state " + dir.file("end.json"));
    // Drops the five oldest presses, leaving i = 24 (Defend) down to i = 5 (Punch).
    newestFirst.resize(20);
    EXPECT_EQ(history(dir.json("end.json")), newestFirst);
}

}  // namespace

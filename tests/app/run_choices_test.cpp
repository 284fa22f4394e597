/*
 * Runs the whole program headless and checks what its options for level, player character and
 * remote config values do, judged by exit code, printed output and the JSON state dump. A fixture
 * builds an overlay content folder in a scratch directory and returns the options that point a run
 * at it, to which each test adds its own. An accepted run must end with code 0 and is then read
 * from its dump. A refused option must end with code 2 and a message that names the bad value.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/asset_loaders.h"
#include "support/dump_reading.h"
#include "support/run_app.h"
#include "support/scratch_dir.h"

using nlohmann::json;

namespace {

using test::componentOf;
using test::objectAt;

// An overlay whose game scene has two levels, the first shipped one and one of the
// test's own, and a second character made from the shipped one.
struct TwoLevelMod {
    test::ScratchDir dir;
    TwoLevelMod() {
        std::ifstream in(sb::contentDir() + "/Scenes/01_Game.json");
        json scene = json::parse(in);
        // A level's id is its place in this list, so TestYard becomes id 1 and the highest id the
        // game accepts is 1.
        for (auto& o : scene["objects"])
            if (o["name"] == "GameManager") o["components"][0]["fields"]["levels"] = {"Levels/Level01_Street", "Levels/TestYard"};
        dir.write("mod/Scenes/01_Game.json", scene.dump());
        // The floor is centred at y -0.5 with a height scale of 1, which puts its top at y 0, the
        // height where the first test expects the player to stand.
        dir.write("mod/Levels/TestYard.json", R"({"type": "template", "root": {"name": "TestYard", "children": [
            {"name": "Floor", "position": [0, -0.5, 0], "scale": [20, 1, 4], "layer": "Environment",
             "components": [{"type": "BoxCollider"}]}]}})");
        // Everything but the name is taken from Player1. The file's name is what --player is
        // given, and the root's name is what the dump lists.
        dir.write("mod/Characters/Tester.json", R"({"type": "template", "root": {
            "template": "Characters/Player1", "name": "Tester"}})");
    }
    std::string run(const std::string& args) const {
        return "--headless --scene 01_Game --seed 1 --data-dir " + dir.file("data") + " --content " +
               dir.file("mod") + " " + args;
    }
};

TEST(RunChoices, LevelAndPlayerStartTheRunAsTheMenusWould) {
    TwoLevelMod mod;
    test::AppRun r = test::runApp(mod.run("--frames 30 --level 1 --player Tester --dump-state " + mod.dir.file("s.json")));
    ASSERT_EQ(r.code, 0) << r.output;
    json doc = mod.dir.json("s.json");
    // Indexing into a dump that did not parse would mean nothing, so the test stops here.
    ASSERT_FALSE(doc.is_discarded());
    EXPECT_EQ(doc["run"]["currentLevelId"], 1);
    EXPECT_EQ(doc["run"]["Player1Prefab"], "Characters/Tester");
    EXPECT_TRUE(objectAt(doc, "TestYard/Floor"));
    EXPECT_FALSE(objectAt(doc, "Level01_Street"));
    const json* tester = objectAt(doc, "Tester");
    ASSERT_TRUE(tester);
    EXPECT_EQ((*tester)["tag"], "Player");
    EXPECT_NEAR((*tester)["position"][1].get<double>(), 0, 0.02) << "standing on the test's own floor";
    // The chosen character takes the place of the default player object rather than joining it.
    EXPECT_FALSE(objectAt(doc, "Player"));
}

TEST(RunChoices, ALevelOrPlayerTheGameDoesNotHaveIsNamed) {
    TwoLevelMod mod;
    struct Case {
        std::string args, message;
    };
    // The last two cases repeat one command line to look for two parts of its message. Level 2 is
    // well formed but past the end of the list, while -1 is already refused as a value, hence the
    // different wording.
    for (const Case& c : {Case{"--level 2", "--level 2: the game has level ids 0 to 1"},
                          Case{"--level -1", "--level expects a level id (a whole number from 0), got '-1'"},
                          Case{"--player Nobody", "--player Nobody: no character of that name"},
                          Case{"--player Nobody", "characters: Player1, Player2, Player3, Tester"}}) {
        test::AppRun r = test::runApp(mod.run("--frames 1 " + c.args));
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << ": " << r.output;
    }
}

TEST(RunChoices, RemoteConfigValuesComeFromTheGivenFile) {
    test::ScratchDir dir;
    std::string values = dir.write("rc.json", R"({"AdPriority0": 3, "CB_promotion": true})");
    test::AppRun r = test::runApp("--headless --frames 2 --data-dir " + dir.file("data") + " --remote-config " + values +
                                  " --dump-state " + dir.file("s.json"));
    ASSERT_EQ(r.code, 0) << r.output;
    json doc = dir.json("s.json");
    // Comparing the whole object also catches a value that the file did not give.
    EXPECT_EQ(doc["remoteConfig"], json({{"source", "file"}, {"values", {{"AdPriority0", 3}, {"CB_promotion", true}}}}));

    // This is valid JSON with an array at its root, so the refusal must come from the kind of
    // value and not from parsing.
    std::string broken = dir.write("broken.json", "[1, 2]");
    r = test::runApp("--headless --frames 2 --data-dir " + dir.file("data") + " --remote-config " + broken);
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_NE(r.output.find("--remote-config: " + broken + ": not a JSON object"), std::string::npos) << r.output;
    r = test::runApp("--headless --frames 2 --remote-config " + dir.file("absent.json"));
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_NE(r.output.find("--remote-config expects a file, got '" + dir.file("absent.json") + "'"), std::string::npos)
        << r.output;
}

}  // namespace

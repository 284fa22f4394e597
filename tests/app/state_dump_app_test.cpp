#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "support/dump_reading.h"
#include "support/empty_street.h"
#include "support/run_app.h"
#include "support/scratch_dir.h"

using nlohmann::json;

namespace {

using test::componentOf;
using test::objectAt;

// The player walks right on screen (world -x) from 0.5 s to 2.0 s; frame 60 is mid-walk,
// frame 150 a second after stopping.
TEST(StateDumpApp, DumpsAtTheAskedFramesShowClocksMotionAnimationSoundAndLog) {
    test::ScratchDir dir;
    std::string script = dir.write("walk.txt", "0.50 key down RightArrow\n2.00 key up RightArrow\n");
    test::AppRun r = test::runApp("--headless --scene 01_Game --seed 1 --frames 150 --data-dir " + dir.file("data") +
                                  " --script " + script + " --dump-state-at 60:" + dir.file("at60.json") +
                                  " --dump-state-at 150:" + dir.file("at150.json") + " --dump-state " +
                                  dir.file("end.json") + test::emptyStreetOption(dir));
    ASSERT_EQ(r.code, 0) << r.output;
    json walking = dir.json("at60.json"), still = dir.json("at150.json"), end = dir.json("end.json");
    ASSERT_FALSE(walking.is_discarded());
    ASSERT_FALSE(still.is_discarded());
    ASSERT_FALSE(end.is_discarded());
    // The exit's dump is the last frame's, and its log has the run's closing line.
    json endLog = end["log"];
    still.erase("log");
    end.erase("log");
    EXPECT_TRUE(still == end) << "the dump at the last frame differs from the dump at exit";

    EXPECT_EQ(walking["frameCount"], 60);
    EXPECT_NEAR(walking["time"].get<double>(), 1.0, 1e-6);
    EXPECT_NEAR(walking["fixedTime"].get<double>(), 1.0, 1e-6);
    EXPECT_EQ(still["frameCount"], 150);

    const json* player = objectAt(walking, "Player");
    ASSERT_TRUE(player);
    EXPECT_NEAR((*player)["velocity"][0].get<double>(), -3.0, 0.05) << (*player)["velocity"];
    EXPECT_NEAR((*objectAt(still, "Player"))["velocity"][0].get<double>(), 0.0, 0.05);
    // The model is turned a quarter left of its root (-90 degrees reads 270).
    const json* model = objectAt(walking, "Player/Model");
    ASSERT_TRUE(model);
    EXPECT_NEAR((*model)["rotation"][1].get<double>(), 270, 0.01) << (*model)["rotation"];
    EXPECT_NEAR((*model)["localRotation"][1].get<double>(), 270, 0.01) << (*model)["localRotation"];
    EXPECT_FALSE(model->contains("velocity")) << "only objects with a body have one";
    const json& anim = (*componentOf(*model, "Animator"))["state"];
    EXPECT_EQ(anim["current"], "Locomotion");
    EXPECT_GT(anim["parameters"]["MovementSpeed"].get<double>(), 0.5);
    EXPECT_EQ(anim["parameters"]["isGrounded"], true);
    EXPECT_EQ((*componentOf(*objectAt(still, "Player/Model"), "Animator"))["state"]["parameters"]["MovementSpeed"], 0);

    EXPECT_EQ(walking["run"]["currentLevelId"], 0);
    EXPECT_EQ(walking["run"]["settings"]["timeScale"], 1);
    EXPECT_EQ(walking["audioListener"], json({{"volume", 1}, {"paused", false}}));
    // The level music starts a second into the level; footsteps go with the walk.
    bool music = false, steps = false;
    for (const auto& s : still["sounds"]["started"]) {
        music = music || (s["name"] == "sounds/music/level_loop" && s["time"].get<double>() > 1.0);
        steps = steps || s["name"].get<std::string>().starts_with("sounds/sfx/run_step");
    }
    EXPECT_TRUE(music) << still["sounds"];
    EXPECT_TRUE(steps) << still["sounds"];
    EXPECT_EQ(walking["sounds"]["started"].size(), 1u) << walking["sounds"];
    EXPECT_EQ(walking["preferences"], json::object());
    bool ranLine = false;
    for (const auto& l : endLog) ranLine = ranLine || (l["level"] == "info" && l["text"] == "sidebrawl: ran 150 frames");
    EXPECT_TRUE(ranLine) << endLog;
}

TEST(StateDumpApp, AFrameTheRunNeverReachesIsAnError) {
    test::ScratchDir dir;
    test::AppRun r = test::runApp("--headless --frames 10 --data-dir " + dir.file("data") + " --dump-state-at 11:" +
                                  dir.file("late.json"));
    EXPECT_EQ(r.code, 5) << r.output;
    EXPECT_NE(r.output.find("--dump-state-at 11:" + dir.file("late.json") + ": the run ended after 10 frames"),
              std::string::npos)
        << r.output;
}

// A log line may quote bytes of a damaged file that are not UTF-8; the dump still gets
// written, with the bad bytes replaced, instead of the run aborting at its end.
TEST(StateDumpApp, ALogLineQuotingBytesThatAreNotUtf8StillDumps) {
    test::ScratchDir dir;
    dir.write("overlay/Characters/Player1.json",
              "{\"type\": \"template\", \"root\": {\"template\": \"Characters/Player1\", \"name\": \"P\xff\"}}");
    test::AppRun r = test::runApp("--headless --frames 5 --data-dir " + dir.file("data") + " --content " +
                                  dir.file("overlay") + " --dump-state " + dir.file("end.json"));
    EXPECT_EQ(r.code, 0) << r.output;
    std::ifstream in(dir.file("end.json"));
    json doc = json::parse(in, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << r.output;
    bool quoted = false;
    for (const auto& line : doc["log"])
        quoted = quoted || line["text"].get<std::string>().find("Player1.json: malformed JSON") != std::string::npos;
    EXPECT_TRUE(quoted);
}

}  // namespace

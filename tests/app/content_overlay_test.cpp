/*
 * Lays a folder of JSON files over the shipped content with --content and checks the outcome in
 * the state dump, or in the exit code and output. The file's path below the overlay folder matches
 * the template name, so mod/Characters/Player1.json stands in for Characters/Player1. One test
 * plays a scene with and then without the overlay; the other has --check-content judge a good and
 * a bad one, then names a folder that does not exist.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/dump_reading.h"
#include "support/run_app.h"
#include "support/scratch_dir.h"

using nlohmann::json;

namespace {

using test::componentOf;
using test::objectAt;

// The overlay's character names the shipped one and changes two fields; everything
// else of the shipped character stays.
const char* kTougherPlayer = R"({"type": "template", "root": {
  "template": "Characters/Player1",
  "overrides": {".": {"components": {"HealthSystem": {"MaxHp": 250}}},
                "Model": {"components": {"Animator": {"speed": 0.5}}}}}})";

TEST(ContentOverlay, AnOverlayTemplateChangesFieldsOfTheShippedOneForTheRun) {
    test::ScratchDir dir;
    dir.write("mod/Characters/Player1.json", kTougherPlayer);
    test::AppRun r = test::runApp("--headless --scene 01_Game --frames 3 --seed 1 --data-dir " + dir.file("data") +
                                  " --content " + dir.file("mod") + " --dump-state " + dir.file("state.json"));
    ASSERT_EQ(r.code, 0) << r.output;
    // A run can print an error and still exit with 0, so the output is searched too.
    EXPECT_EQ(r.output.find("error"), std::string::npos) << r.output;
    json doc = dir.json("state.json");
    ASSERT_FALSE(doc.is_discarded());
    const json* player = objectAt(doc, "Player");
    ASSERT_TRUE(player) << "no player in the dump";
    const json* health = componentOf(*player, "HealthSystem");
    ASSERT_TRUE(health);
    EXPECT_EQ((*health)["fields"]["MaxHp"], 250);
    EXPECT_EQ((*health)["fields"]["PlayerName"], "Kai");  // the shipped value stays
    EXPECT_TRUE(componentOf(*player, "PlayerMovement"));
    const json* model = objectAt(doc, "Player/Model");
    ASSERT_TRUE(model);
    EXPECT_EQ((*componentOf(*model, "Animator"))["fields"]["speed"], 0.5);
    // Changing a field on Model must not cost it its children.
    EXPECT_TRUE(objectAt(doc, "Player/Model/Hips"));

    // Without the overlay the shipped character plays.
    r = test::runApp("--headless --scene 01_Game --frames 3 --seed 1 --data-dir " + dir.file("data") +
                     " --dump-state " + dir.file("plain.json"));
    ASSERT_EQ(r.code, 0) << r.output;
    json plain = dir.json("plain.json");
    // This run reuses the first one's data folder, so 100 instead of 250 also shows that the
    // overlay's value was not carried over through saved data.
    EXPECT_EQ((*componentOf(*objectAt(plain, "Player"), "HealthSystem"))["fields"]["MaxHp"], 100);
}

TEST(ContentOverlay, CheckContentChecksTheOverlaidContent) {
    test::ScratchDir dir;
    dir.write("good/Characters/Player1.json", kTougherPlayer);
    test::AppRun r = test::runApp("--check-content --content " + dir.file("good"));
    EXPECT_EQ(r.code, 0) << r.output;

    // MaxHP differs from the real field MaxHp only in the case of its last letter. The returned
    // path is kept because the expected message starts with it.
    std::string bad = dir.write("bad/Characters/Player1.json", R"({"type": "template", "root": {
      "template": "Characters/Player1", "overrides": {".": {"components": {"HealthSystem": {"MaxHP": 250}}}}}})");
    r = test::runApp("--check-content --content " + dir.file("bad"));
    // Faulty content gives 1, while the unusable --content argument below gives 2.
    EXPECT_EQ(r.code, 1) << r.output;
    // After the file name comes the place inside the JSON, key by key; the lone "." is the
    // overrides key for the template's root object.
    EXPECT_NE(r.output.find(bad + ": /root/overrides/./components/HealthSystem/MaxHP"), std::string::npos) << r.output;

    r = test::runApp("--headless --frames 1 --content " + dir.file("missing"));
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_NE(r.output.find("--content expects a folder, got '" + dir.file("missing") + "'"), std::string::npos)
        << r.output;
}

}  // namespace

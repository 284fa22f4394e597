/*
 * Runs the whole program headless on the character selection screen and judges it by what it
 * leaves behind. Each test fills a scratch folder with a press script, saved coins or a faulty
 * scene, passes the paths on the command line and then reads the exit code, the output or the JSON
 * state dumps. Script times are in seconds while runs and dumps are counted in frames, so the two
 * have to be kept in step.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "support/dump_reading.h"
#include "support/run_app.h"
#include "support/scratch_dir.h"

namespace {

// Without adverts: whether the screen's interstitial comes depends on a real ping, and
// an advert up front takes the presses.
// The shipped character screen played from outside: with 2600 coins the player moves
// to Brick, takes the offer, buys him for 2500 and chooses him, with each input kind.
struct PlayCase {
    const char* what;
    const char* input;
    const char* script;
};

TEST(CharSelectionPlay, EachInputKindBuysAndChoosesACharacterOnTheShippedScreen) {
    // Keyboard and joypad first move right to Brick; a click names its target, so the touch script
    // needs just three events: the portrait for the offer, Buy to pay, the portrait again to
    // choose.
    const PlayCase cases[] = {
        {"keyboard", "keyboard",
         "0.5 key down RightArrow\n0.55 key up RightArrow\n0.8 key down Return\n0.85 key up Return\n"
         "1.1 key down J\n1.15 key up J\n1.4 key down Return\n1.45 key up Return\n"},
        {"joypad", "joypad",
         "0.5 button down DpadRight\n0.55 button up DpadRight\n0.8 button down A\n0.85 button up A\n"
         "1.1 button down A\n1.15 button up A\n1.4 button down A\n1.45 button up A\n"},
        {"mouse or touch", "touch",
         "0.5 click CharacterSelection/Portraits/Brick\n0.8 click CharacterSelection/Buy\n"
         "1.1 click CharacterSelection/Portraits/Brick\n"},
    };
    for (const PlayCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each input kind, so coins spent and a character bought in one run do
        // not carry over to the next.
        test::ScratchDir dir;
        dir.write("data/preferences.json", R"({"Coins": 2600})");
        dir.write("play.txt", c.script);
        test::AppRun r = test::runApp("--headless --no-ads --scene 02_CharacterSelection --frames 100 --input " +
                                      std::string(c.input) + " --script " + dir.file("play.txt") + " --data-dir " +
                                      dir.file("data") + " --dump-state " + dir.file("state.json"));
        ASSERT_EQ(r.code, 0) << r.output;
        nlohmann::json doc = dir.json("state.json");
        // A discarded value is how nlohmann::json marks text it could not parse; the test stops
        // here because the lookups below need a real object.
        ASSERT_FALSE(doc.is_discarded()) << r.output;
        // 2600 - 2500 = 100: paid once, and not again by the press that chooses him.
        EXPECT_EQ(doc["preferences"]["Coins"], 100) << r.output;
        EXPECT_EQ(doc["preferences"]["Character1"], 1);
        EXPECT_EQ(doc["run"]["Player1Prefab"], "Characters/Player2");
    }
}

// A back press closes the not-enough-cash panel first, and only the next one leaves.
TEST(CharSelectionPlay, BackClosesThePanelThenLeavesForTheMainMenu) {
    test::ScratchDir dir;
    dir.write("play.txt",
              "0.5 key down RightArrow\n0.55 key up RightArrow\n0.8 key down Return\n0.85 key up Return\n"
              "1.1 key down Return\n1.15 key up Return\n"    // no coins: the panel
              "1.4 key down Escape\n1.45 key up Escape\n"    // closes it
              "1.8 key down Escape\n1.85 key up Escape\n");  // leaves
    // At 60 frames a second frame 80 is 1.33 s, after the press at 1.1 s that opens the panel and
    // before the Escape at 1.4 s; frame 100 is 1.67 s, between the two Escapes.
    test::AppRun r = test::runApp("--headless --no-ads --scene 02_CharacterSelection --frames 200 --script " +
                                  dir.file("play.txt") + " --data-dir " + dir.file("data") + " --dump-state-at 80:" +
                                  dir.file("panel.json") + " --dump-state-at 100:" + dir.file("closed.json") +
                                  " --dump-state " + dir.file("end.json"));
    ASSERT_EQ(r.code, 0) << r.output;
    const nlohmann::json shown = dir.json("panel.json"), closed = dir.json("closed.json"), end = dir.json("end.json");
    auto panelShown = [](const nlohmann::json& doc) {
        const nlohmann::json* panel = test::objectAt(doc, "CharacterSelection/NotEnoughCash");
        // Reports a panel missing from the dump, since the false returned for it would otherwise
        // satisfy the check that the panel is closed.
        EXPECT_TRUE(panel) << "no panel in the dump";
        return panel && (*panel)["activeSelf"] == true;
    };
    ASSERT_FALSE(shown.is_discarded() || closed.is_discarded() || end.is_discarded()) << r.output;
    EXPECT_TRUE(panelShown(shown)) << r.output;
    EXPECT_FALSE(panelShown(closed));
    EXPECT_EQ(closed["scene"]["name"], "02_CharacterSelection");
    EXPECT_EQ(end["scene"]["name"], "00_MainMenu");
}

TEST(CharSelectionPlay, CheckContentNamesEachFaultOfAMiswiredCharacterScreen) {
    test::ScratchDir dir;
    // The five faults looked for below: one sprite for two buttons, a null prefab, a price of -5,
    // and on B no child after 0 and 1 and a message that sends 0 although B's place in
    // charactersButtons is 1.
    const std::string file = dir.write("mod/Scenes/02_CharacterSelection.json", R"({"type": "scene", "objects": [
      {"name": "Screen", "components": [{"type": "UICharSelection", "fields": {
         "charactersButtons": ["Screen/A", "Screen/B"], "price": [0, -5], "playerPrefabs": ["Characters/Player1", null],
         "characterSprites": ["ui/Characters/Player1Figure"]}}],
       "children": [
        {"name": "A", "components": [{"type": "Button", "fields": {"onClick": [
           {"target": "Screen", "message": "SelectPlayer", "argument": "Int", "intValue": 0}]}}]},
        {"name": "B", "components": [{"type": "Button", "fields": {"onClick": [
           {"target": "Screen", "message": "SelectPlayer", "argument": "Int", "intValue": 0}]}}],
         "children": [{"name": "Picture"}, {"name": "Name"}]}]}]})");
    test::AppRun r = test::runApp("--check-content --content " + dir.file("mod"));
    EXPECT_EQ(r.code, 1) << r.output;
    // Looks for each line inside the output, so their order and other lines there do not matter.
    for (const char* line : {": Screen: UICharSelection: characterSprites has 1 entries for 2 charactersButtons",
                             ": Screen: UICharSelection: playerPrefabs/1 is no template",
                             ": Screen: UICharSelection: price/1 is -5, below 0",
                             ": Screen: UICharSelection: charactersButtons/1 (Screen/B) has no lock overlay as its child 2",
                             ": Screen: UICharSelection: Screen/B is not bound to SelectPlayer(1)"})
        EXPECT_NE(r.output.find(file + line), std::string::npos) << line << "\n" << r.output;
    // A sends 0, its own place in the list, so it must not be named; this fails a check that
    // accuses both buttons.
    EXPECT_EQ(r.output.find("Screen/A is not bound"), std::string::npos) << r.output;
}

}  // namespace

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "support/run_app.h"
#include "support/scratch_dir.h"

namespace {

// The shipped character screen played from outside: with 2600 coins the player moves
// to Brick, takes the offer, buys him for 2500 and chooses him, with each input kind.
struct PlayCase {
    const char* what;
    const char* input;
    const char* script;
};

TEST(CharSelectionPlay, EachInputKindBuysAndChoosesACharacterOnTheShippedScreen) {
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
        test::ScratchDir dir;
        dir.write("data/preferences.json", R"({"Coins": 2600})");
        dir.write("play.txt", c.script);
        test::AppRun r = test::runApp("--headless --scene 02_CharacterSelection --frames 100 --input " +
                                      std::string(c.input) + " --script " + dir.file("play.txt") + " --data-dir " +
                                      dir.file("data") + " --dump-state " + dir.file("state.json"));
        ASSERT_EQ(r.code, 0) << r.output;
        nlohmann::json doc = dir.json("state.json");
        ASSERT_FALSE(doc.is_discarded()) << r.output;
        EXPECT_EQ(doc["preferences"]["Coins"], 100) << r.output;
        EXPECT_EQ(doc["preferences"]["Character1"], 1);
        EXPECT_EQ(doc["run"]["Player1Prefab"], "Characters/Player2");
    }
}

}  // namespace

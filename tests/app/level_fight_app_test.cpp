#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/dump_reading.h"
#include "support/run_app.h"
#include "support/scratch_dir.h"

using nlohmann::json;

namespace {

using test::componentOf;
using test::objectAt;

// The first group of the street waits a few steps to the right of the start.
const char* const kFirstGroup[] = {"Level01_Street/Enemies/Brawler0", "Level01_Street/Enemies/Brawler1"};

struct Buttons {
    const char* device;  // "key" or "button"
    const char *right, *punch, *kick, *defend;
};

// Steps right once, then for `seconds` fights in rounds: three punches, two kicks, a
// held guard, a small step back and forth.
std::string fightScript(const Buttons& b, double seconds) {
    std::ostringstream s;
    auto press = [&](double t, const char* k, double hold) {
        s << t << ' ' << b.device << " down " << k << '\n' << t + hold << ' ' << b.device << " up " << k << '\n';
    };
    press(0.5, b.right, 0.2);
    double t = 1.5;
    for (int round = 0; t < seconds; ++round) {
        for (int i = 0; i < 3; ++i, t += 0.35) press(t, b.punch, 0.05);
        t += 0.4;
        for (int i = 0; i < 2; ++i, t += 0.4) press(t, b.kick, 0.05);
        t += 0.3;
        press(t, b.defend, 0.8);
        t += 1.0;
        if (round % 2 == 0) press(t, b.right, 0.15);
        t += 0.3;
    }
    s << t + 1 << " quit\n";
    return s.str();
}

int currentHp(const json& object) { return (*componentOf(object, "HealthSystem"))["fields"]["CurrentHp"]; }

// The shipped level played from outside with the keyboard and with the joypad: the
// player's blows land and the first group goes down, and the player is still standing.
TEST(LevelFightApp, TheFirstGroupFallsToCombosFromTheKeyboardAndTheJoypad) {
    for (const Buttons& b : {Buttons{"key", "RightArrow", "J", "K", "L"},
                             Buttons{"button", "DpadRight", "X", "Y", "LeftShoulder"}}) {
        SCOPED_TRACE(b.device);
        test::ScratchDir dir;
        const std::string script = dir.write("fight.txt", fightScript(b, 30));
        test::AppRun r = test::runApp(std::string("--headless --scene 01_Game --seed 4 --input ") +
                                      (b.device == std::string("key") ? "keyboard" : "joypad") + " --data-dir " +
                                      dir.file("data") + " --script " + script + " --dump-state " +
                                      dir.file("end.json"));
        ASSERT_EQ(r.code, 0) << r.output;
        EXPECT_EQ(r.output.find("error"), std::string::npos) << r.output;
        json end = dir.json("end.json");
        ASSERT_FALSE(end.is_discarded());
        // A defeated enemy blinks out and is removed; none of the first group is left.
        for (const char* enemy : kFirstGroup) EXPECT_FALSE(objectAt(end, enemy)) << enemy << " still stands";
        const json* player = objectAt(end, "Player");
        ASSERT_TRUE(player);
        EXPECT_GT(currentHp(*player), 0);
        EXPECT_EQ((*componentOf(*player, "PlayerCombat"))["fields"]["isDead"], false);
    }
}

// A player who does nothing is beaten: the enemies stop, the defeat notice shows, and
// the game-over screen follows.
TEST(LevelFightApp, ThePlayerWhoDoesNothingIsBeatenAndTheGameIsOver) {
    test::ScratchDir dir;
    dir.write("weak/Characters/Player1.json",
              R"({"type": "template", "root": {"template": "Characters/Player1",
                  "overrides": {".": {"components": {"HealthSystem": {"MaxHp": 20, "CurrentHp": 20}}}}}})");
    // Without adverts: the health bar's video offer would pause the fight below half health.
    test::AppRun r = test::runApp("--headless --scene 01_Game --seed 2 --seconds 30 --no-ads --data-dir " + dir.file("data") +
                                  " --content " + dir.file("weak") + " --dump-state " + dir.file("end.json"));
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.output.find("error"), std::string::npos) << r.output;
    json end = dir.json("end.json");
    ASSERT_FALSE(end.is_discarded());
    const json* player = objectAt(end, "Player");
    ASSERT_TRUE(player);
    EXPECT_EQ(currentHp(*player), 0);
    EXPECT_EQ((*componentOf(*player, "PlayerCombat"))["fields"]["isDead"], true);
    int enemies = 0;
    // The enemies in play; those of later waves were never switched on.
    for (const auto& o : end["objects"])
        if (const json* ai = componentOf(o, "EnemyAI"); ai && o["activeInHierarchy"] == true) {
            ++enemies;
            EXPECT_EQ((*ai)["fields"]["enableAI"], false) << o["path"];
        }
    EXPECT_GT(enemies, 0);
    const json* gameOver = objectAt(end, "UI/GameOver");
    ASSERT_TRUE(gameOver);
    EXPECT_EQ((*gameOver)["activeInHierarchy"], true);
    EXPECT_EQ((*objectAt(end, "UI/HUD"))["activeInHierarchy"], false);
}

}  // namespace

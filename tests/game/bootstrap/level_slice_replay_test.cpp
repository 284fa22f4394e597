#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/empty_street.h"
#include "support/run_app.h"
#include "support/scratch_dir.h"

namespace {

// Walks right for a second (3 units/s), runs right for a second (6 units/s), then jumps
// while running and lets go in the air. Screen right is world -x. "Run" held keeps
// setting the running state, so it is let go before the jump.
const char* kWalkRunJump = R"(# walk, run, jump
0.50  key down RightArrow
1.50  key up RightArrow
1.80  key down LeftShift
1.80  key down RightArrow
2.75  key up LeftShift
2.80  key down Space
2.90  key up Space
3.20  key up RightArrow
)";

struct PlayerDump {
    nlohmann::json root, state, movement;
};

PlayerDump playerIn(const nlohmann::json& doc) {
    PlayerDump p;
    for (const auto& o : doc["objects"])
        if (o["tag"] == "Player" && o["parent"].is_null()) {
            EXPECT_TRUE(p.root.is_null()) << "two players";
            p.root = o;
            for (const auto& c : o["components"]) {
                if (c["type"] == "UnitState") p.state = c["fields"];
                if (c["type"] == "PlayerMovement") p.movement = c["fields"];
            }
        }
    return p;
}

TEST(LevelSliceReplay, WalkRunJumpEndsWhereTheSpeedsTakeThePlayer) {
    struct Case {
        const char* what;
        double quitAt;
        bool airborne;
        double minX, maxX;  // world x of the player at the end
    };
    // 3 walking and 6 running put the player at x = -9 at the jump; the jump carries on
    // at no more than the air speed of 3 units/s for its ~1.4 s in the air.
    for (const Case& c : {Case{"mid-jump", 3.3, true, -11, -9.3}, Case{"landed", 5.0, false, -14.0, -10.5}}) {
        SCOPED_TRACE(c.what);
        test::ScratchDir scratch;
        std::ofstream(scratch.file("walk_run_jump.txt")) << kWalkRunJump << c.quitAt << "  quit\n";
        const std::string dump = scratch.file("state.json");
        test::AppRun r = test::runApp("--headless --scene 01_Game --seed 3 --data-dir " + scratch.file("data") +
                                      " --script " + scratch.file("walk_run_jump.txt") + " --dump-state " + dump +
                                      test::emptyStreetOption(scratch));
        ASSERT_EQ(r.code, 0) << r.output;
        EXPECT_EQ(r.output.find("error"), std::string::npos) << r.output;

        std::ifstream in(dump);
        auto doc = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(doc.is_discarded());
        EXPECT_EQ(doc["scene"]["name"], "01_Game");
        PlayerDump p = playerIn(doc);
        ASSERT_FALSE(p.root.is_null()) << doc.dump(1).substr(0, 2000);
        ASSERT_FALSE(p.movement.is_null());
        const double x = p.root["position"][0], y = p.root["position"][1], z = p.root["position"][2];
        EXPECT_GE(x, c.minX);
        EXPECT_LE(x, c.maxX);
        EXPECT_NEAR(z, 0, 0.01);
        EXPECT_EQ(p.movement["currentDirection"], "Right");
        EXPECT_EQ(p.movement["jumpInProgress"], c.airborne);
        if (c.airborne) {
            EXPECT_GT(y, 0.3);
            EXPECT_EQ(p.state["currentState"], "JUMPING");
        } else {
            EXPECT_NEAR(y, 0, 0.02);
            EXPECT_EQ(p.state["currentState"], "IDLE");
            const double landed = p.movement["landTime"];
            EXPECT_GT(landed, 3.2);
            EXPECT_LT(landed, 4.8);
        }
    }
}

}  // namespace

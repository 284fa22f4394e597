/*
 * Builds one-frame snapshots of a fight and checks the walking direction, guard and punch that the
 * bot's brain answers with. Each case pairs a view, made from fighter() and changed only where the
 * situation needs it, with the wanted intent. A single loop then runs them all, so a new situation
 * needs only one more block.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/autoplay/bot_brain.h"

namespace {

// A fighter at the origin facing -x (the way every level goes), at full health.
BotView fighter() {
    BotView v;
    v.hasPlayer = true;
    v.facing = -1;
    return v;
}

SeenEnemy enemy(float x, float z, UNITSTATE state) {
    SeenEnemy e;
    e.position = {x, 0, z};
    e.state = state;
    return e;
}

struct Wanted {
    int walkX, walkZ;
    bool defend, punch;
};

struct DecisionCase {
    const char* what;
    BotView view;
    Wanted wanted;
};

// The choices the end-to-end runs rest on, one frame each, with the world's signs:
// guarding turns to a blow from behind, a pit is crossed on the plank's line only.
TEST(BotBrain, DecidesLikeAPlayerWhoWantsToWin) {
    std::vector<DecisionCase> cases;
    {
        BotView v = fighter();
        v.enemies = {enemy(-1.2f, 0, UNITSTATE::ATTACK)};
        cases.push_back({"a blow winding up in front: guard and stand", v, {0, 0, true, false}});
    }
    {
        // Facing is -1, so the attacker at x = 1.2 is behind and walkX = 1 means turning towards
        // it. The idle enemy at x = -3.5 must not draw the bot forward.
        BotView v = fighter();
        v.enemies = {enemy(1.2f, 0.3f, UNITSTATE::ATTACK), enemy(-3.5f, 0, UNITSTATE::IDLE)};
        cases.push_back({"a blow winding up behind: guard, turning to it", v, {1, 0, true, false}});
    }
    {
        BotView v = fighter();
        v.enemies = {enemy(-1.1f, 0.1f, UNITSTATE::IDLE)};
        cases.push_back({"an enemy in reach, in front: strike", v, {0, 0, false, true}});
    }
    {
        BotView v = fighter();
        v.enemies = {enemy(-4, 1.5f, UNITSTATE::WALK)};
        cases.push_back({"an enemy out of reach: close in along x and z", v, {-1, 1, false, false}});
    }
    {
        BotView v = fighter();
        cases.push_back({"nobody left: on toward -x", v, {-1, 0, false, false}});
    }
    {
        BotView v = fighter();
        v.health = 0.3f;
        v.enemies = {enemy(-6, 0, UNITSTATE::WALK)};
        v.healthKits = {{3, 0, -1}};
        cases.push_back({"low on health with a kit in sight: to the kit", v, {1, -1, false, false}});
    }
    {
        // The player is at z = -2.5 and the wanted walkZ is 1 with walkX 0: no step towards -x
        // until z is right.
        BotView v = fighter();
        v.player = {0, 0, -2.5f};
        v.pits = {{-1.5f, 0.9f}};
        cases.push_back({"a pit ahead, off the plank's line: onto it first", v, {0, 1, false, false}});
    }
    for (const DecisionCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new brain for each case keeps one decision from influencing the next.
        BotBrain brain(AutoplayMode::Win, false);
        BotIntent got = brain.decide(c.view, 10.0);
        EXPECT_EQ(got.walkX, c.wanted.walkX);
        EXPECT_EQ(got.walkZ, c.wanted.walkZ);
        EXPECT_EQ(got.defend, c.wanted.defend);
        EXPECT_EQ(got.punch, c.wanted.punch);
    }
}

}  // namespace

/*
 * Covers the player's attack data from two sides: what a live PlayerCombat reports and does with
 * bad records, and what the content check reports for player templates on disk. The first two
 * tests build a player through the fixture; the last writes templates, state machines, a clip and
 * a weapon into temporary content and compares the logged lines. Both sides are expected to name a
 * bad record by the same kind of path, such as PunchCombo/1/animTrigger.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/content_check.h"
#include "engine/core/content_fixture.h"
#include "engine/core/log.h"
#include "engine/core/object_template.h"
#include "engine/core/resources.h"
#include "engine/core/state_dump.h"
#include "game/units/player_combat_fixture.h"

namespace {

using PlayerCombatContentTest = sbtest::PlayerCombatFixture;

std::vector<std::string> linesAbout(const sb::LogCapture& log, const std::string& what) {
    std::vector<std::string> out;
    for (const std::string& line : log.errors())
        if (line.find(what) != std::string::npos) out.push_back(line);
    return out;
}

// One line each for what cannot work; a switched-off record is no problem.
TEST_F(PlayerCombatContentTest, BadAttackRecordsGetOneLineEachAtStartAndTheRestStillPlays) {
    // Opened before the player is made, because the records are checked at its start.
    sb::LogCapture log;
    makePlayer(100, [](PlayerCombat& p) {
        p.PunchCombo[1].animTrigger.clear();
        p.KickCombo[0].CollSize = 0;
        p.RunningKick.CollSize = -1;
        // An empty trigger switches this record off, so its zero CollSize must not be reported:
        // five edits, three lines.
        p.GroundPunchData.animTrigger.clear();
        p.GroundPunchData.CollSize = 0;
    });
    const std::vector<std::string> lines = linesAbout(log, "PlayerCombat on 'Player'");
    ASSERT_EQ(lines.size(), 3u) << testing::PrintToString(log.errors());
    EXPECT_NE(lines[0].find("PunchCombo/1/animTrigger"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("KickCombo/0/CollSize"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("RunningKick/CollSize"), std::string::npos) << lines[2];
    // Also counts lines that do not name the player, so no other error may slip in.
    EXPECT_EQ(log.errors().size(), 3u) << testing::PrintToString(log.errors());

    // The entry without a trigger is skipped: the chain cannot get past it.
    face(DIRECTION::Left);
    addTarget(0.8f);
    press("Punch");
    EXPECT_TRUE(fired("Punch1"));
    pc->CheckForHit();
    seconds(0.4f);
    // 0.4 s after the first punch the chain is at entry 1, which has no trigger, so the press
    // starts nothing and the player stays idle.
    press("Punch");
    EXPECT_FALSE(fired("Punch2"));
    EXPECT_EQ(current(), UNITSTATE::IDLE);
    // Together with the 0.4 s above this is well past the 0.8 s window, so the chain opens again
    // at Punch1.
    seconds(1);
    press("Punch");
    EXPECT_TRUE(fired("Punch1"));
}

// 0 means that no direction has been taken yet. It has to survive start, copying and the state
// dump as a plain 0, and not turn into one of the two facings.
TEST_F(PlayerCombatContentTest, NoFacingYetLoadsCopiesAndDumpsAsZero) {
    makePlayer();
    EXPECT_EQ(int(pc->currentDirection), 0);
    sb::SceneObject* copy = sb::instantiate(*player);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(int(copy->get<PlayerCombat>()->currentDirection), 0);
    steps(1);

    const nlohmann::json doc = nlohmann::json::parse(sb::dumpState(world));
    int seen = 0;
    for (const auto& o : doc["objects"])
        for (const auto& c : o["components"])
            if (c["type"] == "PlayerCombat") {
                EXPECT_EQ(c["fields"]["currentDirection"], 0);
                EXPECT_EQ(c["fields"]["lastAttackDirection"], 0);
                EXPECT_TRUE(c["fields"]["lastAttack"].is_null());
                ++seen;
            }
    // The player and its copy; without this count the loop would pass on a dump that holds
    // neither.
    EXPECT_EQ(seen, 2);
}

// A template as the player's would be: the root with everything, the model with the
// state machine; `combat` holds PlayerCombat's fields, `machine` the controller.
std::string playerTemplate(const std::string& combat, const std::string& controllerPath, bool movement = true) {
    // The texts are joined into one JSON document. With movement false the PlayerMovement entry is
    // left out together with its comma, which keeps the component list valid.
    return R"({"type": "template", "root": {"name": "P", "tag": "Player", "layer": "Player",
      "components": [
        {"type": "UnitState"}, {"type": "HealthSystem"},)" +
           std::string(movement ? R"({"type": "PlayerMovement"},)" : "") + R"(
        {"type": "PlayerCombat", "fields": )" + combat + R"(},
        {"type": "PhysicsBody"},
        {"type": "CapsuleCollider", "fields": {"center": [0, 1, 0]}}],
      "children": [{"name": "Model", "components": [
        {"type": "Animator", "fields": {"controller": ")" + controllerPath + R"("}},
        {"type": "UnitAnimator"}]}]}})";
}

// Builds a state machine with one Idle state. Each trigger becomes a parameter and also the
// condition of a transition from any state, while the bools are only declared, all false.
std::string controller(const std::vector<std::string>& triggers, const std::vector<std::string>& bools) {
    std::string parameters = R"("MovementSpeed": 0.0)";
    std::string transitions;
    for (const std::string& b : bools) parameters += ", \"" + b + "\": false";
    for (const std::string& t : triggers) {
        parameters += ", \"" + t + "\": \"trigger\"";
        transitions += std::string(transitions.empty() ? "" : ", ") + R"({"from": "*", "to": "Idle", "when": ")" + t + "\"}";
    }
    return "{\"parameters\": {" + parameters + "}, \"states\": [{\"name\": \"Idle\"}], \"transitions\": [" + transitions + "]}";
}

// Whole must pass without a line, Broken must give exactly five, and NotAPlayer, which has no
// PlayerCombat, must be left alone.
TEST(PlayerTemplateCheck, NamesEachProblemOfAPlayerTemplateAndPassesAWholeOne) {
    const std::vector<std::string> bools = {"Defend", "Run", "Death", "JumpKickActive", "isGrounded"};
    const std::vector<std::string> triggers = {"Hit1", "Hit2", "KnockDown_Up", "KnockDown_Down", "KnockDown_End",
                                               "StandUp", "Pickup", "P1", "P2", "K1", "JK", "Swing"};
    const std::string box = R"("CollSize": 1, "collDistance": 0.8)";
    sbtest::TempContent content;
    content.write("anim/whole.controller.json", controller(triggers, bools));
    // Its one clip throws something that does not fly.
    content.write("anim/throw.clip.json", R"({"length": 0.2, "events": [{"time": 0.1, "call": "SpawnProjectile", "arg": "Weapons/Club"}]})");
    std::string shortMachine = controller({"Hit1", "Hit2", "P1"}, {"Defend", "Run"});
    // Gives the Idle state a clip. The 16 is the length of the text searched for, which must match
    // controller()'s output to the space, or find returns npos and replace throws.
    shortMachine.replace(shortMachine.find(R"({"name": "Idle"})"), 16, R"({"name": "Idle", "clip": "anim/throw"})");
    content.write("anim/short.controller.json", shortMachine);
    content.write("Characters/Whole.json",
                  playerTemplate(R"({"PunchCombo": [{"animTrigger": "P1", )" + box + R"(}, {"animTrigger": "P2", )" + box +
                                     R"(}], "KickCombo": [{"animTrigger": "K1", )" + box +
                                     R"(}], "JumpKickData": {"animTrigger": "JK", )" + box + R"(}})",
                                 "anim/whole"));
    // Holds one fault of each kind: no PlayerMovement, a punch without a trigger, a kick of size
    // 0, a state machine with gaps and a clip that throws the club. RunningPunch is switched off
    // and adds nothing.
    content.write("Characters/Broken.json",
                  playerTemplate(R"({"PunchCombo": [{"animTrigger": "P1", )" + box +
                                     R"(}, {"damage": 3}], "KickCombo": [{"animTrigger": "K1", "CollSize": 0}],
                                     "RunningPunch": {"animTrigger": "", "CollSize": 0}})",
                                 "anim/short", false));
    // Any player may take any weapon lying in the content.
    content.write("Weapons/Club.json", R"({"type": "template", "root": {"name": "Club", "components": [
        {"type": "WeaponPickup", "fields": {"weapon": {"damageObject": {"animTrigger": "Swing"}}}}]}})");
    content.write("Characters/NotAPlayer.json", R"({"type": "template", "root": {"name": "N", "components": [
        {"type": "UnitState"}]}})");

    sb::LogCapture log;
    sb::checkContent();
    EXPECT_EQ(linesAbout(log, "Whole.json"), std::vector<std::string>{});
    EXPECT_EQ(linesAbout(log, "NotAPlayer.json"), std::vector<std::string>{});
    const std::vector<std::string> broken = linesAbout(log, "Broken.json");
    const char* expected[] = {"PlayerMovement", "PunchCombo/1/animTrigger", "KickCombo/0/CollSize",
                              "the trigger \"KnockDown_Up\"", "the trigger \"Pickup\"", "the trigger \"K1\"",
                              "the trigger \"Swing\"", "the bool \"Death\"", "throws 'Weapons/Club'"};
    for (const char* what : expected) {
        int found = 0;
        // The comparison adds 1 for each line that holds the text, so a problem reported twice
        // fails just as a missing one does.
        for (const std::string& line : broken) found += line.find(what) != std::string::npos;
        EXPECT_EQ(found, 1) << what << "\n" << testing::PrintToString(broken);
    }
    EXPECT_EQ(broken.size(), 5u) << testing::PrintToString(broken);  // the state machine's gaps share one line
}

}  // namespace

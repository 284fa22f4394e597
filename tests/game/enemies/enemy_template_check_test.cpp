/*
 * Runs the content check over one whole and one broken enemy template and compares the errors
 * logged for each. The helpers build the controllers and templates as JSON text, which is written
 * to temporary content before the check runs. Captured errors are then sorted by file name, so
 * other content can't disturb the result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/content_check.h"
#include "engine/core/content_fixture.h"
#include "engine/core/log.h"

namespace {

// A state machine with a transition on every trigger named, and the two parameters.
std::string controller(const std::vector<std::string>& triggers) {
    // Starting with two fixed parameters lets each trigger be added with a leading comma. The
    // transitions start empty and need the test for the first entry.
    std::string parameters = R"("isDead": false, "MovementSpeed": 0.0)";
    std::string transitions;
    for (const std::string& t : triggers) {
        parameters += ", \"" + t + "\": \"trigger\"";
        transitions += std::string(transitions.empty() ? "" : ", ") + R"({"from": "*", "to": "Idle", "when": ")" + t + "\"}";
    }
    return "{\"parameters\": {" + parameters + "}, \"states\": [{\"name\": \"Idle\"}], \"transitions\": [" + transitions + "]}";
}

// root is pasted in after the name and has to end with a comma, while ai is a complete JSON
// object. The word nohealth anywhere in root leaves out the HealthSystem.
std::string enemy(const std::string& root, const std::string& ai, const std::string& controllerPath) {
    return R"({"type": "template", "root": {"name": "E", )" + root + R"(
      "components": [
        {"type": "EnemyAI", "fields": )" + ai + R"(},
        {"type": "PhysicsBody"},
        {"type": "CapsuleCollider", "fields": {"center": [0, 0.9, 0], "radius": 0.35, "height": 1.8}}
        )" + (root.find("nohealth") == std::string::npos ? R"(, {"type": "HealthSystem"})" : "") + R"(
      ],
      "children": [{"name": "Model", "components": [
        {"type": "Animator", "fields": {"controller": ")" + controllerPath + R"("}},
        {"type": "UnitAnimator"}]}]}})";
}

std::vector<std::string> linesAbout(const sb::LogCapture& log, const std::string& file) {
    std::vector<std::string> out;
    for (const std::string& line : log.errors())
        if (line.find(file) != std::string::npos) out.push_back(line);
    return out;
}

TEST(EnemyTemplateCheck, NamesEachMissingPartOfAnEnemyTemplateAndPassesAWholeOne) {
    // Punch1 is the trigger of the whole template's one attack; the rest are needed whatever the
    // attacks are.
    const std::vector<std::string> all = {"Idle", "Defend", "Hit1", "Hit2", "KnockDown_Up", "KnockDown_Down",
                                          "KnockDown_End", "StandUp", "GroundHit", "Death", "Punch1"};
    sbtest::TempContent content;
    content.write("anim/whole.controller.json", controller(all));
    // Lacks Death and KnockDown_Up among others, which the broken template is expected to be
    // blamed for.
    content.write("anim/short.controller.json", controller({"Idle", "Hit1"}));
    content.write("Whole.json", enemy(R"("tag": "Enemy", "layer": "Enemy",)",
                                      R"({"AttackList": [{"animTrigger": "Punch1", "damage": 2}]})", "anim/whole"));
    // The tag does two jobs: it is not "Enemy", and it makes the helper drop the HealthSystem.
    content.write("Broken.json", enemy(R"("tag": "nohealth", "layer": "Enemy",)",
                                       R"({"AttackList": [], "pickARandomName": true})", "anim/short"));

    sb::LogCapture log;
    sb::checkContent();
    EXPECT_EQ(linesAbout(log, "Whole.json"), std::vector<std::string>{});
    const std::vector<std::string> broken = linesAbout(log, "Broken.json");
    const char* expected[] = {"HealthSystem", "tagged \"Enemy\"", "AttackList is empty", "EnemyNames",
                              "the trigger \"Death\"", "the trigger \"KnockDown_Up\""};
    for (const char* what : expected) {
        int found = 0;
        for (const std::string& line : broken) found += line.find(what) != std::string::npos;
        // Exactly one line per fragment, so a fault can neither be missed nor reported twice.
        EXPECT_EQ(found, 1) << what << "\n" << testing::PrintToString(broken);
    }
    EXPECT_EQ(broken.size(), 5u) << testing::PrintToString(broken);  // the triggers share one line
}

}  // namespace

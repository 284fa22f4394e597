// What --check-content asks of every object template whose root is an enemy: the
// components and values the enemy code relies on, and a state machine on the model that
// answers every trigger the code fires. Each problem is one line naming the file.
#include <set>
#include <string>
#include <vector>

#include "engine/core/asset_loaders.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/required_content.h"
#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "game/enemies/enemy_ai.h"
#include "game/units/health_system.h"
#include "game/units/unit_template_check.h"

namespace {

// The trigger names that are the same for every enemy; those of attacks come from each AttackList.
// A new trigger fired by the enemy code has to be added here by hand, or a state machine that
// lacks it goes unreported.
const char* const kTriggers[] = {"Idle",           "Defend",         "Hit1",    "Hit2",      "KnockDown_Up",
                                 "KnockDown_Down", "KnockDown_End",  "StandUp", "GroundHit", "Death"};

void checkStateMachine(const std::string& file, const sb::ProtoNode& root, const EnemyAI& ai) {
    const sb::AnimatorController* c = modelStateMachine(file, root, "an enemy", "the enemy's");
    // Without a state machine there is nothing to compare the triggers with.
    if (!c) return;
    // A set, so a trigger shared by several attacks is asked for once.
    std::set<std::string> triggers(std::begin(kTriggers), std::end(kTriggers));
    for (const DamageObject& d : ai.AttackList) triggers.insert(d.animTrigger);
    checkStateMachineAnswers(file, *c, "the enemy's", triggers,
                             {{"isDead", sb::ParameterKind::Bool}, {"MovementSpeed", sb::ParameterKind::Float}});
}

// No failed test returns early, so one run reports all the problems of a template together.
void checkEnemy(const std::string& file, const sb::ProtoNode& root, const EnemyAI& ai) {
    if (!componentOf<HealthSystem>(root)) sb::logError(file, ": /root: an enemy needs a HealthSystem beside its EnemyAI");
    if (!componentOf<sb::PhysicsBody>(root)) sb::logError(file, ": /root: an enemy needs a PhysicsBody beside its EnemyAI");
    if (!componentOf<sb::CapsuleCollider>(root))
        sb::logError(file, ": /root: an enemy needs a CapsuleCollider beside its EnemyAI");
    if (root.tag != "Enemy") sb::logError(file, ": /root/tag: an enemy is tagged \"Enemy\", not \"", root.tag, "\"");
    // Layers are compared by number; the message turns the number back into a name for the content
    // author.
    if (root.layer != sb::Layers::nameToLayer("Enemy"))
        sb::logError(file, ": /root/layer: an enemy stands on the layer \"Enemy\", not \"", sb::Layers::layerToName(root.layer),
                     "\"");
    if (ai.AttackList.empty()) sb::logError(file, ": /root: the enemy's AttackList is empty");
    // The index in the message counts from 0, like the list itself.
    for (size_t i = 0; i < ai.AttackList.size(); ++i)
        if (ai.AttackList[i].animTrigger.empty())
            sb::logError(file, ": /root: AttackList/", i, "/animTrigger: an attack needs the trigger that plays it");
    // A name list matters only to enemies that pick a random name. The enemy's own list is tested
    // first, so the shared asset is loaded only when that one is unset.
    if (ai.pickARandomName && !ai.enemyNamesList && !sb::Resources::load<sb::TextAsset>("EnemyNames"))
        sb::logError(file, ": /root: the enemy picks a random name, but has no enemyNamesList and there is no 'EnemyNames'");
    checkStateMachine(file, root, ai);
}

// Initialising this constant is what registers the check; its value is not used afterwards.
// Templates without an EnemyAI on the root are passed over, so other objects are not held to these
// rules.
[[maybe_unused]] const bool enemyTemplatesChecked = sb::addContentCheck([] {
    forEachObjectTemplate([](const std::string& file, const sb::ProtoNode& root) {
        if (const EnemyAI* ai = componentOf<EnemyAI>(root)) checkEnemy(file, root, *ai);
    });
});

}  // namespace

// What --check-content asks of every object template whose root is an enemy: the
// components and values the enemy code relies on, and a state machine on the model that
// answers every trigger the code fires. Each problem is one line naming the file.
#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/controller.h"
#include "engine/core/asset_loaders.h"
#include "engine/core/component_registry.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/object_template.h"
#include "engine/core/required_content.h"
#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "game/enemies/enemy_ai.h"
#include "game/units/health_system.h"
#include "game/units/unit_animator.h"

namespace {

namespace fs = std::filesystem;

const char* const kTriggers[] = {"Idle",           "Defend",         "Hit1",    "Hit2",      "KnockDown_Up",
                                 "KnockDown_Down", "KnockDown_End",  "StandUp", "GroundHit", "Death"};

template <class T>
T* componentOf(const sb::ProtoNode& node) {
    const sb::ComponentType& type = sb::ComponentRegistry::global().typeOf<T>();
    for (const sb::ProtoComponent& c : node.components)
        if (c.type == &type) return static_cast<T*>(c.instance.get());
    return nullptr;
}

// The first node, depth first, that carries a T.
template <class T>
const sb::ProtoNode* findInTree(const sb::ProtoNode& node) {
    if (componentOf<T>(node)) return &node;
    for (const auto& child : node.children)
        if (const sb::ProtoNode* found = findInTree<T>(*child)) return found;
    return nullptr;
}

bool answersTrigger(const sb::AnimatorController& c, const std::string& name) {
    const int p = c.findParameter(name);
    if (p < 0 || c.parameters[size_t(p)].kind != sb::ParameterKind::Trigger) return false;
    for (const sb::AnimatorTransition& t : c.transitions)
        for (const sb::AnimatorCondition& k : t.conditions)
            if (k.kind == sb::ConditionKind::TriggerSet && k.parameter == p) return true;
    return false;
}

bool hasParameter(const sb::AnimatorController& c, const char* name, sb::ParameterKind kind) {
    const int p = c.findParameter(name);
    return p >= 0 && c.parameters[size_t(p)].kind == kind;
}

void checkStateMachine(const std::string& file, const sb::ProtoNode& root, const EnemyAI& ai) {
    const sb::ProtoNode* model = findInTree<sb::Animator>(root);
    if (!model) {
        sb::logError(file, ": /root: an enemy needs an Animator on its model, found none");
        return;
    }
    if (!componentOf<UnitAnimator>(*model))
        sb::logError(file, ": /root: the enemy's model '", model->name, "' needs a UnitAnimator beside its Animator");
    const sb::AnimatorController* c = componentOf<sb::Animator>(*model)->controller.get();
    if (!c) {
        sb::logError(file, ": /root: the Animator of the enemy's model '", model->name, "' has no controller");
        return;
    }
    std::set<std::string> triggers(std::begin(kTriggers), std::end(kTriggers));
    for (const DamageObject& d : ai.AttackList) triggers.insert(d.animTrigger);
    std::vector<std::string> missing;
    for (const std::string& t : triggers)
        if (!answersTrigger(*c, t)) missing.push_back("the trigger \"" + t + "\"");
    if (!hasParameter(*c, "isDead", sb::ParameterKind::Bool)) missing.push_back("the bool \"isDead\"");
    if (!hasParameter(*c, "MovementSpeed", sb::ParameterKind::Float)) missing.push_back("the float \"MovementSpeed\"");
    std::string list;
    for (const std::string& m : missing) list += (list.empty() ? "" : ", ") + m;
    if (!list.empty())
        sb::logError(file, ": /root: the enemy's state machine (", c->name, ") needs ", list,
                     " (a trigger with a transition that it starts)");
}

void checkEnemy(const std::string& file, const sb::ProtoNode& root, const EnemyAI& ai) {
    if (!componentOf<HealthSystem>(root)) sb::logError(file, ": /root: an enemy needs a HealthSystem beside its EnemyAI");
    if (!componentOf<sb::PhysicsBody>(root)) sb::logError(file, ": /root: an enemy needs a PhysicsBody beside its EnemyAI");
    if (!componentOf<sb::CapsuleCollider>(root))
        sb::logError(file, ": /root: an enemy needs a CapsuleCollider beside its EnemyAI");
    if (root.tag != "Enemy") sb::logError(file, ": /root/tag: an enemy is tagged \"Enemy\", not \"", root.tag, "\"");
    if (root.layer != sb::Layers::nameToLayer("Enemy"))
        sb::logError(file, ": /root/layer: an enemy stands on the layer \"Enemy\", not \"", sb::Layers::layerToName(root.layer),
                     "\"");
    if (ai.AttackList.empty()) sb::logError(file, ": /root: the enemy's AttackList is empty");
    for (size_t i = 0; i < ai.AttackList.size(); ++i)
        if (ai.AttackList[i].animTrigger.empty())
            sb::logError(file, ": /root: AttackList/", i, "/animTrigger: an attack needs the trigger that plays it");
    if (ai.pickARandomName && !ai.enemyNamesList && !sb::Resources::load<sb::TextAsset>("EnemyNames"))
        sb::logError(file, ": /root: the enemy picks a random name, but has no enemyNamesList and there is no 'EnemyNames'");
    checkStateMachine(file, root, ai);
}

[[maybe_unused]] const bool enemyTemplatesChecked = sb::addContentCheck([] {
    // Settings files are no resources: loading one by its path would be an error.
    std::set<std::string> seen;
    for (const auto& [relative, check] : sb::requiredContent().files) seen.insert(sb::Resources::pathOf(sb::contentFile(relative)));
    for (const std::string& dir : {sb::contentOverlayDir(), sb::contentDir()}) {
        if (dir.empty()) continue;
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            const std::string f = it->path().string();
            if (!it->is_regular_file() || !f.ends_with(".json") || it->path().filename() == "build.json") continue;
            const std::string path = sb::Resources::pathOf(f);
            if (!seen.insert(path).second) continue;
            // Already loaded by the check, so this reads the cache.
            auto t = std::dynamic_pointer_cast<sb::ObjectTemplate>(sb::Resources::load(path));
            if (!t) continue;
            if (const EnemyAI* ai = componentOf<EnemyAI>(t->root())) checkEnemy(sb::Resources::fileFor(path), t->root(), *ai);
        }
    }
});

}  // namespace

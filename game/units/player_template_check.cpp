// What --check-content asks of every object template whose root carries a PlayerCombat:
// the components the player's code relies on, playable attack records, and a state
// machine on the model that answers every trigger and parameter the code sets. Each
// problem is one line naming the file. Templates without a PlayerCombat are not players.
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/controller.h"
#include "engine/core/asset_loaders.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object_template.h"
#include "engine/core/required_content.h"
#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_body.h"
#include "game/units/health_system.h"
#include "game/units/player_attack_records.h"
#include "game/units/player_combat.h"
#include "game/units/player_movement.h"
#include "game/units/unit_animator.h"
#include "game/units/unit_state.h"

namespace {

namespace fs = std::filesystem;

const char* const kTriggers[] = {"Hit1", "Hit2", "KnockDown_Up", "KnockDown_Down", "KnockDown_End", "StandUp"};
const char* const kBools[] = {"Defend", "Run", "Death", "JumpKickActive", "isGrounded"};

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

bool hasBool(const sb::AnimatorController& c, const char* name) {
    const int p = c.findParameter(name);
    return p >= 0 && c.parameters[size_t(p)].kind == sb::ParameterKind::Bool;
}

std::set<std::string> triggersFired(const PlayerCombat& pc) {
    std::set<std::string> out(std::begin(kTriggers), std::end(kTriggers));
    for (const auto* combo : {&pc.PunchCombo, &pc.KickCombo})
        for (const DamageObject& d : *combo) out.insert(d.animTrigger);
    for (const DamageObject* d :
         {&pc.JumpKickData, &pc.GroundPunchData, &pc.GroundKickData, &pc.RunningPunch, &pc.RunningKick})
        out.insert(d->animTrigger);
    // An empty trigger is a switched-off record, or a combo entry reported on its own.
    out.erase("");
    return out;
}

void checkStateMachine(const std::string& file, const sb::ProtoNode& root, const PlayerCombat& pc) {
    const sb::ProtoNode* model = findInTree<sb::Animator>(root);
    if (!model) {
        sb::logError(file, ": /root: the player needs an Animator on its model, found none");
        return;
    }
    if (!componentOf<UnitAnimator>(*model))
        sb::logError(file, ": /root: the player's model '", model->name, "' needs a UnitAnimator beside its Animator");
    const sb::AnimatorController* c = componentOf<sb::Animator>(*model)->controller.get();
    if (!c) {
        sb::logError(file, ": /root: the Animator of the player's model '", model->name, "' has no controller");
        return;
    }
    std::string list;
    for (const std::string& t : triggersFired(pc))
        if (!answersTrigger(*c, t)) list += (list.empty() ? "" : ", ") + ("the trigger \"" + t + "\"");
    for (const char* b : kBools)
        if (!hasBool(*c, b)) list += (list.empty() ? "" : ", ") + ("the bool \"" + std::string(b) + "\"");
    if (!list.empty())
        sb::logError(file, ": /root: the player's state machine (", c->name, ") needs ", list,
                     " (a trigger with a transition that it starts)");
}

void checkPlayer(const std::string& file, const sb::ProtoNode& root, const PlayerCombat& pc) {
    if (!componentOf<UnitState>(root)) sb::logError(file, ": /root: the player needs a UnitState beside its PlayerCombat");
    if (!componentOf<HealthSystem>(root))
        sb::logError(file, ": /root: the player needs a HealthSystem beside its PlayerCombat");
    if (!componentOf<PlayerMovement>(root))
        sb::logError(file, ": /root: the player needs a PlayerMovement beside its PlayerCombat");
    if (!componentOf<sb::PhysicsBody>(root))
        sb::logError(file, ": /root: the player needs a PhysicsBody beside its PlayerCombat");
    if (!componentOf<sb::CapsuleCollider>(root))
        sb::logError(file, ": /root: the player needs a CapsuleCollider beside its PlayerCombat");
    for (const std::string& problem : attackRecordProblems(pc)) sb::logError(file, ": /root: ", problem);
    checkStateMachine(file, root, pc);
}

[[maybe_unused]] const bool playerTemplatesChecked = sb::addContentCheck([] {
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
            if (const PlayerCombat* pc = componentOf<PlayerCombat>(t->root()))
                checkPlayer(sb::Resources::fileFor(path), t->root(), *pc);
        }
    }
});

}  // namespace

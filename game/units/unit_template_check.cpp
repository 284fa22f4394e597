/*
 * Supports checks of unit templates. forEachObjectTemplate walks the content folders and hands
 * each template's root to a visitor; modelStateMachine finds the model in such a tree, reports
 * what it lacks and returns its controller; checkStateMachineAnswers compares a controller with
 * the triggers and parameters asked of it. Problems go to the error log. A null controller must be
 * caught between the last two, since the comparison takes a reference.
 */
#include "game/units/unit_template_check.h"

#include <filesystem>

#include "engine/anim/animator.h"
#include "engine/core/asset_loaders.h"
#include "engine/core/log.h"
#include "engine/core/required_content.h"
#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "game/units/unit_animator.h"

namespace {

// The first node, depth first, that carries a T.
template <class T>
const sb::ProtoNode* findInTree(const sb::ProtoNode& node) {
    if (componentOf<T>(node)) return &node;
    for (const auto& child : node.children)
        if (const sb::ProtoNode* found = findInTree<T>(*child)) return found;
    return nullptr;
}

// A declared trigger that no transition waits for counts as unanswered, since setting it would
// start nothing.
bool answersTrigger(const sb::AnimatorController& c, const std::string& name) {
    const int p = c.findParameter(name);
    // An unknown name gives a negative index, which has to be ruled out before it is used on the
    // parameter list.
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

const char* kindName(sb::ParameterKind kind) {
    switch (kind) {
        case sb::ParameterKind::Float: return "float";
        case sb::ParameterKind::Bool: return "bool";
        case sb::ParameterKind::Trigger: return "trigger";
    }
    // Gives a value outside the three kinds a printable name too.
    return "parameter";
}

}  // namespace

void forEachObjectTemplate(const std::function<void(const std::string& file, const sb::ProtoNode& root)>& visit) {
    namespace fs = std::filesystem;
    // Settings files are no resources: loading one by its path would be an error.
    std::set<std::string> seen;
    // Entering these paths as already seen makes the walk below skip them just as it skips
    // repeats.
    for (const auto& [relative, check] : sb::requiredContent().files) seen.insert(sb::Resources::pathOf(sb::contentFile(relative)));
    // A template present in both folders has one resource path, so the overlay's entry claims it
    // and the later one is passed over.
    for (const std::string& dir : {sb::contentOverlayDir(), sb::contentDir()}) {
        if (dir.empty()) continue;
        std::error_code ec;
        // A folder that can't be opened or a failed step sets ec, which ends this folder's walk
        // without an exception; the next folder starts with a fresh one.
        for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            const std::string f = it->path().string();
            if (!it->is_regular_file() || !f.ends_with(".json") || it->path().filename() == "build.json") continue;
            const std::string path = sb::Resources::pathOf(f);
            if (!seen.insert(path).second) continue;
            // Already loaded by the check, so this reads the cache.
            auto t = std::dynamic_pointer_cast<sb::ObjectTemplate>(sb::Resources::load(path));
            // A JSON resource of another type makes the cast null and is not visited.
            if (t) visit(sb::Resources::fileFor(path), t->root());
        }
    }
}

const sb::AnimatorController* modelStateMachine(const std::string& file, const sb::ProtoNode& root,
                                                const std::string& unit, const std::string& owner) {
    // In a tree with several Animators, the first one met counts as the model.
    const sb::ProtoNode* model = findInTree<sb::Animator>(root);
    if (!model) {
        sb::logError(file, ": /root: ", unit, " needs an Animator on its model, found none");
        return nullptr;
    }
    // This is reported without returning, so the same run can also tell of a missing controller.
    if (!componentOf<UnitAnimator>(*model))
        sb::logError(file, ": /root: ", owner, " model '", model->name, "' needs a UnitAnimator beside its Animator");
    const sb::AnimatorController* c = componentOf<sb::Animator>(*model)->controller.get();
    if (!c) sb::logError(file, ": /root: the Animator of ", owner, " model '", model->name, "' has no controller");
    return c;
}

void checkStateMachineAnswers(const std::string& file, const sb::AnimatorController& c, const std::string& owner,
                              const std::set<std::string>& triggers, const std::vector<RequiredParameter>& parameters) {
    std::string list;
    // Puts a comma before all entries but the first: a missing trigger "A" and a missing float "B"
    // read: the trigger "A", the float "B".
    auto add = [&](const std::string& what) { list += (list.empty() ? "" : ", ") + what; };
    for (const std::string& t : triggers)
        if (!answersTrigger(c, t)) add("the trigger \"" + t + "\"");
    for (const RequiredParameter& p : parameters)
        if (!hasParameter(c, p.name, p.kind)) add(std::string("the ") + kindName(p.kind) + " \"" + p.name + "\"");
    if (!list.empty())
        sb::logError(file, ": /root: ", owner, " state machine (", c.name, ") needs ", list,
                     " (a trigger with a transition that it starts)");
}

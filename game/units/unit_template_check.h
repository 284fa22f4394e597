#pragma once
// What the content checks of unit templates (players, enemies) share: finding components
// in a template, walking every template of the content, and the state machine on the
// model that must answer what the unit's code fires and sets.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/controller.h"
#include "engine/core/component_registry.h"
#include "engine/core/object_template.h"

template <class T>
T* componentOf(const sb::ProtoNode& node) {
    const sb::ComponentType& type = sb::ComponentRegistry::global().typeOf<T>();
    for (const sb::ProtoComponent& c : node.components)
        if (c.type == &type) return static_cast<T*>(c.instance.get());
    return nullptr;
}

// Calls `visit` with the file and root of every object template of the content, the
// overlay's first, each once.
void forEachObjectTemplate(const std::function<void(const std::string& file, const sb::ProtoNode& root)>& visit);

// The state machine on the template's model, or null after an error line. The lines name
// the unit as `unit` ("the player") and `owner` ("the player's").
const sb::AnimatorController* modelStateMachine(const std::string& file, const sb::ProtoNode& root,
                                                const std::string& unit, const std::string& owner);

struct RequiredParameter {
    const char* name;
    sb::ParameterKind kind;
};

// One error line for all the state machine lacks: each of `triggers` with a transition
// that it starts, then each of `parameters`.
void checkStateMachineAnswers(const std::string& file, const sb::AnimatorController& c, const std::string& owner,
                              const std::set<std::string>& triggers, const std::vector<RequiredParameter>& parameters);

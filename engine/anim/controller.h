#pragma once
// Animation state machines as content (".controller.json", see content/anim/README.md):
// parameters, states playing a clip or a 1D blend of clips, transitions and the
// behaviours attached to states. One controller is shared by every Animator using it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/clip.h"
#include "engine/core/asset.h"
#include "engine/core/fields.h"

namespace sb {

class Animator;
struct AnimatorState;

// Game code attached to states. Instances belong to the controller and are shared by
// every Animator playing it: keep per-unit state on components, not here.
class StateBehaviour {
public:
    virtual ~StateBehaviour() = default;
    virtual void onStateEnter(Animator& /*animator*/, const AnimatorState& /*state*/) {}
    // The state has been left: its cross-fade out is over, or it was cut off.
    virtual void onStateExit(Animator& /*animator*/, const AnimatorState& /*state*/) {}
};

struct StateBehaviourType {
    std::string name;
    std::function<std::shared_ptr<StateBehaviour>()> create;
    void (*visitFields)(StateBehaviour&, FieldVisitor&) = nullptr;
};

// Behaviour types by the name content uses; fields are read from the state's entry.
//   registerStateBehaviour<StateMachineFunctions>("StateMachineFunctions");
void addStateBehaviourType(StateBehaviourType type);
const StateBehaviourType* findStateBehaviourType(std::string_view name);

template <class T>
bool registerStateBehaviour(std::string name) {
    static_assert(std::is_base_of_v<StateBehaviour, T>, "state behaviours derive from sb::StateBehaviour");
    static_assert(HasFields<T>, "declare the behaviour's fields: template <class Visit> void fields(Visit& v)");
    addStateBehaviourType({std::move(name), [] { return std::shared_ptr<StateBehaviour>(std::make_shared<T>()); },
                           [](StateBehaviour& b, FieldVisitor& v) { static_cast<T&>(b).fields(v); }});
    return true;
}

enum class ParameterKind { Float, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    ParameterKind kind = ParameterKind::Float;
    float defaultValue = 0;  // bools and triggers: 0 or 1
};

enum class ConditionKind { Greater, Less, True, False, TriggerSet };

struct AnimatorCondition {
    ConditionKind kind = ConditionKind::TriggerSet;
    int parameter = 0;    // index into the controller's parameters
    float threshold = 0;  // Greater and Less
};

struct AnimatorTransition {
    int from = -1;  // state index; -1 from any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 0;   // normalized time of the state left (1 = the end of its first pass)
    float duration = 0;   // cross-fade, s
    float offset = 0;     // normalized time the state entered starts at
    bool canTransitionToSelf = false;  // from any state only
};

struct BlendMotion {
    int clip = -1;        // index into the controller's clips
    float threshold = 0;  // value of the blend parameter where this clip plays alone
};

struct AnimatorState {
    std::string name;
    int clip = -1;            // index into the controller's clips; -1 when a blend or empty
    int blendParameter = -1;  // float parameter of a 1D blend
    std::vector<BlendMotion> blend;  // by increasing threshold
    float speed = 1;
    std::vector<std::shared_ptr<StateBehaviour>> behaviours;
    std::vector<int> transitions;  // out of this state, in content order
};

class AnimatorController : public Asset {
public:
    std::string name;  // for messages; the file name when loaded
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::vector<int> anyStateTransitions;  // indices into transitions, checked before the state's own
    std::vector<std::shared_ptr<const AnimationClip>> clips;  // every clip the states play
    int entryState = 0;

    int findParameter(std::string_view parameterName) const;
    int findState(std::string_view stateName) const;
};

// Reads a controller from JSON text; clips named by path load from the content folder.
// Null with `error` set to a line naming the source and the place when it is not valid.
std::shared_ptr<AnimatorController> parseController(std::string_view json, const std::string& source,
                                                    std::string& error);
std::shared_ptr<AnimatorController> loadControllerFile(const std::string& filePath, std::string& error);

}  // namespace sb

#pragma once
// The animation state machine of one animated object (a unit's model). Game code sets
// parameters by name; the machine picks states, cross-fades between them, poses the
// nodes under its object, moves the object by root motion when asked to, and sends
// the clips' events to its object as named messages.
//
// Evaluated once per frame in the animation phase (after updates, routines and delayed
// calls, before late updates) with the scaled frame time: a time scale of 0 freezes it.
// Disabling it keeps its state and parameters; enabled again, it carries on.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/controller.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace sb {

class Animator : public Component {
public:
    AssetRef<AnimatorController> controller;
    bool applyRootMotion = false;  // root motion moves this object's local position
    float speed = 1;               // playback rate of every state

    template <class Visit> void fields(Visit& v) {
        v("controller", controller);
        v("applyRootMotion", applyRootMotion);
        v("speed", speed);
    }

    Animator();
    ~Animator() override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;

    // Parameters. An unknown name or the wrong kind writes one error line per name and
    // changes nothing; reads then answer 0 / false.
    void setFloat(std::string_view name, float value);
    void setBool(std::string_view name, bool value);
    void setTrigger(std::string_view name);    // stays set until a transition uses it
    void resetTrigger(std::string_view name);
    float getFloat(std::string_view name);
    bool getBool(std::string_view name);       // also answers whether a trigger is set
    bool hasParameter(std::string_view name);

    // The state played, or faded to while a cross-fade runs; empty without a controller.
    const std::string& currentStateName();
    bool isInState(std::string_view state) { return currentStateName() == state; }
    bool isInTransition() const { return fading_; }
    // Of the current state: 0 at its start, 1 at the end of its first pass, 2.5 halfway
    // through its third.
    double normalizedTime() const { return current_.time; }
    // What root motion moved (or, switched off, would have moved) the object in the
    // last step, in its parent's axes.
    Vec3 lastRootMotion() const { return rootMotion_; }

    // Jumps to a state, or fades to it over `seconds`, without a transition.
    void play(std::string_view state, float normalizedTime = 0);
    void crossFade(std::string_view state, float seconds, float normalizedTime = 0);

    // One step of `dt` seconds: transitions, clip times, pose, root motion, then events.
    void advance(float dt);

private:
    struct Playing {
        int state = -1;
        double time = 0;    // normalized, unwrapped
        bool fresh = true;  // not advanced yet: its first step includes events at its start time
    };
    struct BoundNode {
        ObjectRef node;
        bool position = false, rotation = false, scale = false;  // channels some clip keys
        Vec3 restPosition, restScale, outPosition, outScale, snapPosition, snapScale;
        Quat restRotation, outRotation, snapRotation;
        Quat shownRotation;  // what the node held after the last write of outRotation
        bool shown = false;
    };
    struct PoseSum {
        Vec3 position, scale;
        Quat rotation{0, 0, 0, 0};
        float wp = 0, wr = 0, ws = 0;
    };
    struct Motion {
        int clip;
        float weight;
    };
    struct FiredEvent {
        double order;  // when in the step, 0..1, then pass and content order
        int pass;
        int source;
        size_t index;
        const AnimationEvent* event;  // in a clip the step holds on to
    };
    // The controller's clips readied for sampling, their tracks' nodes and key cursors.
    struct Binding;

    const AnimatorController* ensureController();
    void bindNodes();
    int parameter(std::string_view name, bool (*accepts)(ParameterKind), const char* wanted);
    void reportOnce(const std::string& key, const std::string& line);
    bool conditionsHold(const AnimatorTransition& t) const;
    bool tryTransitions(bool interruptOnly);
    void startTransition(int to, float duration, float offset);
    void exitState(int state);
    void enterState(int state);
    int motions(const AnimatorState& s, Motion out[2]) const;
    double stateLength(const AnimatorState& s) const;
    bool stateLoops(const AnimatorState& s) const;
    void step(Playing& p, float dt, int source, std::vector<FiredEvent>& fired, Vec3& motion, float weight);
    void applyPose(float fadeWeight);

    const AnimatorController* bound_ = nullptr;
    std::shared_ptr<AnimatorController> hold_;
    std::vector<float> values_;
    Playing current_, previous_;
    bool fading_ = false;
    bool fromSnapshot_ = false;  // the fade starts from a frozen pose (an interrupted fade)
    bool enterPending_ = false;
    float fadeElapsed_ = 0, fadeDuration_ = 0;
    bool nodesBound_ = false;
    std::vector<BoundNode> nodes_;
    std::unique_ptr<Binding> binding_;
    std::vector<PoseSum> sums_;      // per node, reused each step
    std::vector<FiredEvent> fired_;  // reused each step
    std::vector<std::string> reported_;
    Vec3 rootMotion_;
    std::string noState_;
};

}  // namespace sb

/*
 * Plays a controller's states on a scene object: each step moves the current state, and during a
 * cross-fade the one being left, along normalized time, mixes their clips into node transforms and
 * then sends the events passed. One system per world steps the enabled animators, and an animator
 * rebinds itself when its controller pointer changes. Within a step the order is transitions,
 * time, pose, root motion, events, state exit. State callbacks and events may run arbitrary game
 * code, so fields are settled before them and the animator's life is checked after. Time counts
 * passes without wrapping: 2.25 is a quarter into the third pass of a looping state.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "engine/anim/detail/prepared_clip.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace sb {

namespace {

// Steps every enabled animator of a world in the animation phase of each frame.
class AnimationSystem {
public:
    explicit AnimationSystem(World& w) : world_(w) {
        w.addHook(Phase::Animation, [this] { step(); }, this);
    }

    // The system is made on first use and then stored as a service of the world, so animators of
    // one world share its list and its prepared clips.
    static AnimationSystem& of(World& w) {
        if (auto* s = w.service<AnimationSystem>()) return *s;
        return w.setService(std::make_unique<AnimationSystem>(w));
    }

    void add(Animator* a) { animators_.emplace_back(a); }
    // Also drops references whose animator is already gone, so the list does not keep dead entries
    // for long.
    void remove(Animator* a) {
        std::erase_if(animators_, [a](const Ref<Animator>& r) { return !r || r.get() == a; });
    }

    // One per clip for every animator of the world; kept with the clip it was made from.
    const detail::PreparedClip& prepared(const std::shared_ptr<const AnimationClip>& clip) {
        auto& p = prepared_[clip.get()];
        if (!p) p = std::make_unique<detail::PreparedClip>(clip);
        return *p;
    }

private:
    void step() {
        float dt = world_.time().deltaTime;
        if (dt <= 0) return;  // a time scale of 0 freezes poses, events and transitions
        // Events may enable, disable or destroy animators: walk a copy, kept for the next frame.
        std::vector<Ref<Animator>> list;
        // Taking the buffer out leaves stepping_ empty while callbacks run, so nothing they cause
        // can touch the list being walked. Only its capacity is reused: the larger buffer is put
        // back at the end, which spares an allocation on the next frame.
        list.swap(stepping_);
        list.assign(animators_.begin(), animators_.end());
        for (const auto& r : list)
            if (Animator* a = r.get(); a && a->isActiveAndEnabled()) a->advance(dt);
        if (stepping_.capacity() < list.capacity()) stepping_.swap(list);
    }

    World& world_;
    std::vector<Ref<Animator>> animators_, stepping_;
    std::unordered_map<const AnimationClip*, std::unique_ptr<detail::PreparedClip>> prepared_;
};

// Many event passes in one step only happen with tiny looping clips; cap the flood.
constexpr int kMaxPassesPerStep = 64;

const char* kindName(ParameterKind k) {
    switch (k) {
        case ParameterKind::Float: return "float";
        case ParameterKind::Bool: return "bool";
        case ParameterKind::Trigger: return "trigger";
    }
    return "?";
}

bool isFloat(ParameterKind k) { return k == ParameterKind::Float; }
bool isBool(ParameterKind k) { return k == ParameterKind::Bool; }
bool isTrigger(ParameterKind k) { return k == ParameterKind::Trigger; }
bool isBoolOrTrigger(ParameterKind k) { return k != ParameterKind::Float; }

// A clip of no length is a still pose; its state runs as if it lasted a second.
double clipDuration(const AnimationClip& c) {
    // Seconds for one pass: a clip of length 3 at speed 2 lasts 1.5 seconds.
    return (c.length > 1e-4f ? double(c.length) : 1.0) / double(c.speed);
}

float clipTime(const AnimationClip& c, double normalized, bool loops) {
    // The still-pose case returns early, and its threshold must match the one in clipDuration and
    // in the event code of step. For a clip of length 2, normalized 2.25 gives 0.5 when looping
    // and 2, the last pose, when not.
    if (c.length <= 1e-4f) return 0.0f;
    double n = loops ? normalized - std::floor(normalized) : std::min(normalized, 1.0);
    return float(n * c.length);
}

// Root motion since the state's start, over unwrapped normalized time.
Vec3 rootMotionAt(const AnimationClip& c, double normalized, bool loops) {
    if (!loops) return c.rootMotionAt(clipTime(c, normalized, false));
    // Whole passes each add the clip's full travel, and the part pass is looked up on top. With 4
    // units per pass, time 2.25 gives 8 plus the travel at a quarter of the clip. Without the
    // first term the difference taken in step would jump back at each wrap.
    double passes = std::floor(normalized);
    Vec3 perPass = c.rootMotionAt(c.length) - c.rootMotionAt(0);
    return perPass * float(passes) + c.rootMotionAt(clipTime(c, normalized, true));
}

// Bit for bit, so a write that would change nothing is left out (-0 and 0 differ).
template <class T>
bool same(const T& a, const T& b) {
    using Bits = std::array<uint32_t, sizeof(T) / 4>;
    return std::bit_cast<Bits>(a) == std::bit_cast<Bits>(b);
}

// Neither helper yields a unit quaternion; applyPose sums with them and normalizes once at the
// end.
Quat scaled(Quat q, float s) { return {q.x * s, q.y * s, q.z * s, q.w * s}; }
Quat added(Quat a, Quat b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }

}  // namespace

struct Animator::Binding {
    struct Clip {
        const detail::PreparedClip* prepared = nullptr;
        // Offsets of this clip's first entry in trackNodes and in both cursor arrays. Clips with 3
        // and 2 tracks start at 0 and 3.
        uint32_t firstTrack = 0, firstCursor = 0;
    };
    std::vector<Clip> clips;           // per controller clip
    std::vector<int> trackNodes;       // per clip track: node index or -1
    // Per clip key grid, for the state faded from and the one played (a fade between two
    // states of the same clips samples each at its own time): where its last search ended.
    std::vector<uint32_t> cursors[2];
    std::vector<detail::KeySpot> spots;  // per grid of the clip being sampled
    std::vector<SceneObject*> nodes;     // per node, resolved for one step
};

// Constructor and destructor are defined here because Binding is complete only in this file, and
// destroying its owning pointer needs the full type.
Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::awake() { ensureController(); }

void Animator::onEnable() { AnimationSystem::of(world()).add(this); }

// Looks the service up instead of calling of(), so disabling never creates a system. States,
// parameters and bindings are left alone, and an animator enabled again carries on where it
// stopped.
void Animator::onDisable() {
    if (auto* s = world().service<AnimationSystem>()) s->remove(this);
}

// Compares the controller pointer with the one bound and, on a change, throws away all that was
// derived from the old one: parameter values, nodes, fade and states. Code that indexes values_ or
// the controller's states relies on this having run first, since those indices mean nothing in
// another controller.
const AnimatorController* Animator::ensureController() {
    AnimatorController* c = controller.get();
    if (c == bound_) return bound_;
    // Shared ownership keeps the bound controller alive, so bound_ stays valid even if the public
    // controller reference is changed between calls.
    hold_ = controller.shared();
    bound_ = c;
    values_.clear();
    nodes_.clear();
    binding_.reset();
    nodesBound_ = false;
    fading_ = fromSnapshot_ = false;
    previous_ = current_ = Playing{};
    enterPending_ = false;
    if (!c) return nullptr;
    // Values lie in the same order as the controller's parameters, so one index serves both. Bools
    // are stored as floats too, and a trigger starts unset whatever its default says.
    for (const auto& p : c->parameters) values_.push_back(p.kind == ParameterKind::Trigger ? 0.0f : p.defaultValue);
    if (!c->states.empty()) {
        current_.state = c->entryState;
        // Entering waits for the first step, so a state chosen by play before then replaces the
        // entry state without any callback for it.
        enterPending_ = true;
    }
    return c;
}

// The key, not the text, decides what counts as a repeat. Keys survive a change of controller, so
// the same problem is logged once per animator.
void Animator::reportOnce(const std::string& key, const std::string& line) {
    if (std::find(reported_.begin(), reported_.end(), key) != reported_.end()) return;
    reported_.push_back(key);
    logError(line);
}

// Resolves track paths to nodes once and stores each node's transform as its rest pose, which
// fills in wherever clips have too little weight. It expects nodes_ to be empty, as
// ensureController leaves it, since paths[i] must name the node in nodes_[i].
void Animator::bindNodes() {
    nodesBound_ = true;
    const AnimatorController& c = *bound_;
    std::vector<std::string> paths;
    binding_ = std::make_unique<Binding>();
    Binding& bound = *binding_;
    AnimationSystem& system = AnimationSystem::of(world());
    for (size_t ci = 0; ci < c.clips.size(); ++ci) {
        const AnimationClip& clip = *c.clips[ci];
        const detail::PreparedClip& prepared = system.prepared(c.clips[ci]);
        bound.clips.push_back({&prepared, uint32_t(bound.trackNodes.size()), uint32_t(bound.cursors[0].size())});
        for (auto& cursors : bound.cursors) cursors.resize(cursors.size() + prepared.gridCount(), 0);
        for (const NodeTrack& t : clip.tracks) {
            auto known = std::find(paths.begin(), paths.end(), t.path);
            int index = known == paths.end() ? -1 : int(known - paths.begin());
            if (index < 0) {
                SceneObject* node = t.path.empty() ? &object() : object().find(t.path);
                if (!node) {
                    reportOnce(concat("node ", clip.name, " ", t.path),
                               concat(clip.name, ": tracks[\"", t.path, "\"]: no node \"", t.path, "\" under '",
                                      object().path(), "'"));
                    // A missing node still takes a slot, because applyPose finds a track by its
                    // offset from firstTrack; skipping it would shift every later track to the
                    // wrong node.
                    bound.trackNodes.push_back(-1);
                    continue;
                }
                BoundNode b;
                b.node = node;
                b.restPosition = b.outPosition = node->localPosition();
                b.restRotation = b.outRotation = node->localRotation();
                b.restScale = b.outScale = node->localScale();
                nodes_.push_back(b);
                paths.push_back(t.path);
                index = int(nodes_.size() - 1);
            }
            BoundNode& b = nodes_[size_t(index)];
            // Flags gather over all clips of the controller, not just the playing one. A channel
            // that any clip animates is thus written in every state, and goes back to rest in
            // states that leave it out.
            b.position |= !t.position.empty();
            b.rotation |= !t.rotation.empty();
            b.scale |= !t.scale.empty();
            bound.trackNodes.push_back(index);
        }
        // Event names are checked once here, so a typo shows at start rather than never.
        for (size_t ei = 0; ei < clip.events.size(); ++ei) {
            const std::string& fn = clip.events[ei].function;
            bool answered = false;
            for (const auto& comp : object().components())
                if (!comp->isDestroyed() && comp->type().handler(fn)) answered = true;
            // This only logs; an event nobody answers at this point is still sent when its time
            // comes.
            if (!answered)
                reportOnce(concat("event ", clip.name, " ", fn),
                           concat(clip.name, ": events[", ei, "] \"", fn, "\": nothing on '", object().path(),
                                  "' answers it"));
        }
    }
}

// Turns a name into an index for values_, or -1 after reporting the cause once. Callers must test
// for -1; setters then do nothing and getters return 0 or false.
int Animator::parameter(std::string_view name, bool (*accepts)(ParameterKind), const char* wanted) {
    const AnimatorController* c = ensureController();
    if (!c) {
        reportOnce("no controller", concat("Animator on '", object().path(), "' has no controller (parameter \"", name, "\")"));
        return -1;
    }
    int i = c->findParameter(name);
    if (i < 0) {
        reportOnce(concat("parameter ", name),
                   concat("Animator on '", object().path(), "': no parameter \"", name, "\" in ", c->name));
        return -1;
    }
    ParameterKind k = c->parameters[size_t(i)].kind;
    if (!accepts(k)) {
        reportOnce(concat("kind ", name), concat("Animator on '", object().path(), "': \"", name, "\" is a ",
                                                 kindName(k), ", not a ", wanted));
        return -1;
    }
    return i;
}

void Animator::setFloat(std::string_view name, float value) {
    if (int i = parameter(name, isFloat, "float"); i >= 0) values_[size_t(i)] = value;
}
void Animator::setBool(std::string_view name, bool value) {
    if (int i = parameter(name, isBool, "bool"); i >= 0) values_[size_t(i)] = value ? 1.0f : 0.0f;
}
void Animator::setTrigger(std::string_view name) {
    if (int i = parameter(name, isTrigger, "trigger"); i >= 0) values_[size_t(i)] = 1.0f;
}
void Animator::resetTrigger(std::string_view name) {
    if (int i = parameter(name, isTrigger, "trigger"); i >= 0) values_[size_t(i)] = 0.0f;
}
float Animator::getFloat(std::string_view name) {
    int i = parameter(name, isFloat, "float");
    return i >= 0 ? values_[size_t(i)] : 0.0f;
}
bool Animator::getBool(std::string_view name) {
    int i = parameter(name, isBoolOrTrigger, "bool");
    return i >= 0 && values_[size_t(i)] != 0.0f;
}
// Asks without logging, unlike the getters, so it can be used to probe for an optional parameter.
bool Animator::hasParameter(std::string_view name) {
    const AnimatorController* c = ensureController();
    return c && c->findParameter(name) >= 0;
}

// During a fade this is the state being faded to, since startTransition replaces current_ at once.
// The reference points into the bound controller and should not be kept across a change of
// controller.
const std::string& Animator::currentStateName() {
    const AnimatorController* c = ensureController();
    if (!c || current_.state < 0) return noState_;
    return c->states[size_t(current_.state)].name;
}

void Animator::play(std::string_view state, float normalizedTime) { crossFade(state, 0.0f, normalizedTime); }

void Animator::crossFade(std::string_view state, float seconds, float normalizedTime) {
    const AnimatorController* c = ensureController();
    if (!c) return;
    int i = c->findState(state);
    if (i < 0) {
        reportOnce(concat("state ", state), concat("Animator on '", object().path(), "': no state \"", state, "\" in ", c->name));
        return;
    }
    startTransition(i, seconds, normalizedTime);
}

// All conditions must hold, and an empty list counts as holding. Both comparisons are strict: a
// value equal to the threshold is neither Greater nor Less.
bool Animator::conditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        float v = values_[size_t(c.parameter)];
        bool ok = false;
        switch (c.kind) {
            case ConditionKind::Greater: ok = v > c.threshold; break;
            case ConditionKind::Less: ok = v < c.threshold; break;
            case ConditionKind::True:
            case ConditionKind::TriggerSet: ok = v != 0.0f; break;
            case ConditionKind::False: ok = v == 0.0f; break;
        }
        if (!ok) return false;
    }
    return true;
}

// Takes at most one transition, the first that fits in list order, with those from any state tried
// before the current state's own.
bool Animator::tryTransitions(bool interruptOnly) {
    const AnimatorController& c = *bound_;
    auto take = [&](int index) {
        const AnimatorTransition& t = c.transitions[size_t(index)];
        if (t.from < 0 && t.to == current_.state && !t.canTransitionToSelf) return false;
        // Time does not wrap, so an exit time of 0.9 is met at 0.9 and stays met at 1.2 and on
        // later passes.
        if (t.hasExitTime && current_.time < double(t.exitTime)) return false;
        if (!conditionsHold(t)) return false;
        // Triggers are used up only once the whole transition is accepted. Clearing them before
        // startTransition matters: a callback it runs may set the same trigger again, and clearing
        // afterwards would lose that.
        for (const AnimatorCondition& cond : t.conditions)
            if (cond.kind == ConditionKind::TriggerSet) values_[size_t(cond.parameter)] = 0.0f;
        startTransition(t.to, t.duration, t.offset);
        return true;
    };
    for (int i : c.anyStateTransitions)
        if (take(i)) return true;
    // A cross-fade runs to its end unless a transition from any state cuts in.
    if (interruptOnly) return false;
    for (int i : c.states[size_t(current_.state)].transitions)
        if (take(i)) return true;
    return false;
}

// Replaces the current state and decides which states exit now. With a fade from rest, the old
// state stays in previous_ and exits in advance when the fade ends. If A is fading to B and C cuts
// in, A and B both exit at once and C fades from the frozen pose; if D then cuts in, only C is
// left to exit.
void Animator::startTransition(int to, float duration, float offset) {
    if (enterPending_) {
        // Before the first step nothing has played: just choose where to start.
        current_ = Playing{to, double(offset), true};
        return;
    }
    int left[2], leaving = 0;  // the states left: at most the two of a fade
    if (fading_) {
        // Cut off mid-fade: freeze what shows now and fade from that.
        for (BoundNode& b : nodes_) {
            b.snapPosition = b.outPosition;
            b.snapRotation = b.outRotation;
            b.snapScale = b.outScale;
        }
        if (!fromSnapshot_ && previous_.state >= 0) left[leaving++] = previous_.state;
        left[leaving++] = current_.state;
        fromSnapshot_ = true;
        previous_ = Playing{};
    } else {
        previous_ = current_;
        fromSnapshot_ = false;
    }
    current_ = Playing{to, double(offset), true};
    if (duration > 0) {
        fading_ = true;
        fadeElapsed_ = 0;
        fadeDuration_ = duration;
    } else {
        // A cut outside a fade exits the old state here; inside a fade both states were already
        // collected above, hence the test on fading_ before it is cleared.
        if (!fading_ && previous_.state >= 0) left[leaving++] = previous_.state;
        fading_ = fromSnapshot_ = false;
        previous_ = Playing{};
    }
    // Callbacks come last and work from local copies, because any of them may start another
    // transition and overwrite the fields set above. Exits run before the enter.
    for (int i = 0; i < leaving; ++i) exitState(left[i]);
    enterState(to);
}

void Animator::enterState(int state) {
    auto keep = hold_;  // a callback may swap the controller
    const AnimatorState& s = keep->states[size_t(state)];
    for (size_t i = 0; i < s.behaviours.size(); ++i) {
        auto b = s.behaviours[i];
        b->onStateEnter(*this, s);
    }
}

// Called from startTransition for states that are cut off, and from advance for a state whose fade
// has run out.
void Animator::exitState(int state) {
    auto keep = hold_;
    const AnimatorState& s = keep->states[size_t(state)];
    for (size_t i = 0; i < s.behaviours.size(); ++i) {
        auto b = s.behaviours[i];
        b->onStateExit(*this, s);
    }
}

// Gives the clips a state shows, with weights that sum to 1, and returns how many there are. Blend
// entries must be sorted by rising threshold. At or beyond either end, only the end clip plays.
int Animator::motions(const AnimatorState& s, Motion out[2]) const {
    if (s.clip >= 0) {
        out[0] = {s.clip, 1.0f};
        return 1;
    }
    const auto& b = s.blend;
    if (b.empty()) return 0;
    float p = values_[size_t(s.blendParameter)];
    if (b.size() == 1 || p <= b.front().threshold) {
        out[0] = {b.front().clip, 1.0f};
        return 1;
    }
    if (p >= b.back().threshold) {
        out[0] = {b.back().clip, 1.0f};
        return 1;
    }
    size_t i = 0;
    while (i + 2 < b.size() && p >= b[i + 1].threshold) ++i;
    // With thresholds 0, 2 and 6 and a parameter of 3, i stops at 1 and w is (3 - 2) / 4 = 0.25,
    // giving weights 0.75 and 0.25. The >= in the search steps past equal thresholds, so the
    // divisor stays above zero.
    float w = (p - b[i].threshold) / (b[i + 1].threshold - b[i].threshold);
    out[0] = {b[i].clip, 1.0f - w};
    out[1] = {b[i + 1].clip, w};
    return 2;
}

bool Animator::stateLoops(const AnimatorState& s) const {
    const auto& clips = bound_->clips;
    if (s.clip >= 0) return clips[size_t(s.clip)]->loop;
    // One looping clip makes the whole blend loop, so its clips share one wrapped time and stay in
    // phase.
    for (const BlendMotion& m : s.blend)
        if (clips[size_t(m.clip)]->loop) return true;
    return false;
}

double Animator::stateLength(const AnimatorState& s) const {
    Motion m[2];
    int n = motions(s, m);
    if (n == 0) return 1.0;
    double len = 0;
    // A blend's length is the weighted mean: 1 second at 0.75 and 0.6 at 0.25 give 0.9. The lower
    // bound below keeps the division in step finite.
    for (int i = 0; i < n; ++i) len += double(m[i].weight) * clipDuration(*bound_->clips[size_t(m[i].clip)]);
    return std::max(len, 1e-4);
}

// Moves one state's time on and collects the root motion and events between the old and new time.
// It must run before applyPose, which samples at the new p.time. A state without clips still
// advances, so its exit times work.
void Animator::step(Playing& p, float dt, int source, std::vector<FiredEvent>& fired, Vec3& motion, float weight) {
    const AnimatorState& s = bound_->states[size_t(p.state)];
    Motion m[2];
    int n = motions(s, m);
    const double n0 = p.time;
    // Seconds become passes: 0.5 seconds at state speed 2 and animator speed 1, over a length of
    // 2, add 0.5.
    const double n1 = n0 + double(dt) * double(s.speed) * double(speed) / stateLength(s);
    const bool fresh = p.fresh;
    const bool loops = stateLoops(s);
    p.time = n1;
    p.fresh = false;
    if (n == 0) return;

    for (int i = 0; i < n; ++i) {
        const AnimationClip& clip = *bound_->clips[size_t(m[i].clip)];
        if (!clip.rootMotion.empty())
            motion += (rootMotionAt(clip, n1, loops) - rootMotionAt(clip, n0, loops)) * (m[i].weight * weight);
    }

    // Events come from the clip that shows most, so a blend does not fire each step twice.
    const AnimationClip& clip = *bound_->clips[size_t(m[n == 2 && m[1].weight > m[0].weight ? 1 : 0].clip)];
    const double span = n1 - n0;
    auto fire = [&](double at, int pass, size_t index) {
        // The first field is the position within this step from 0 to 1, not clip time, so events
        // of two states with different lengths can be sorted together in advance.
        fired.push_back({span > 0 ? (at - n0) / span : 0.0, pass, source, index, &clip.events[index]});
    };
    for (size_t i = 0; i < clip.events.size(); ++i) {
        double at = clip.length > 1e-4f ? double(clip.events[i].time) / double(clip.length) : 0.0;
        if (!loops) {
            // The range leaves out its start and includes its end, so an event on the border of
            // two steps fires once. A fresh state includes the start too, or an event at its
            // starting time would never fire.
            if ((fresh ? at >= n0 : at > n0) && at <= n1) fire(at, 0, i);
            continue;
        }
        // k is the first pass in which the event is not before n0. For an event at 0.25 and a step
        // from 1.5 to 2.3, k is ceil(1.25) = 2, so it fires at 2.25, and 3.25 is out of range.
        double k = std::max(0.0, std::ceil(n0 - at));
        if (!fresh && at + k <= n0) k += 1;
        for (int passes = 0; at + k <= n1 && passes < kMaxPassesPerStep; ++passes, k += 1) fire(at + k, int(k), i);
    }
}

// Sums weighted samples per node and channel, along with the weight received, and writes the
// results afterwards. Order of states and clips therefore matters only for the sign chosen in
// addRotation.
void Animator::applyPose(float fadeWeight) {
    using Acc = PoseSum;
    std::vector<Acc>& acc = sums_;
    acc.assign(nodes_.size(), Acc{});
    const AnimatorController& c = *bound_;
    Binding& binding = *binding_;
    // The nodes lie apart in memory and are cold after the frame's other work: ask for
    // them now, so they arrive while the clips are sampled (nothing runs in between).
    binding.nodes.resize(nodes_.size());
    for (size_t i = 0; i < nodes_.size(); ++i) {
        SceneObject* node = nodes_[i].node.get();
        binding.nodes[i] = node;
        if (node)
            for (size_t at = 0; at < sizeof(SceneObject); at += 64) __builtin_prefetch(reinterpret_cast<const char*>(node) + at);
    }

    auto addRotation = [](Acc& a, Quat q, float w) {
        // Keep every contribution in the hemisphere of what is summed so far.
        if (Quat::dot(a.rotation, q) < 0) q = scaled(q, -1);
        a.rotation = added(a.rotation, scaled(q, w));
        a.wr += w;
    };
    auto addState = [&](const Playing& p, float w, std::vector<uint32_t>& cursors) {
        if (w <= 0 || p.state < 0) return;
        const AnimatorState& s = c.states[size_t(p.state)];
        Motion m[2];
        int n = motions(s, m);
        bool loops = stateLoops(s);
        for (int i = 0; i < n; ++i) {
            float cw = w * m[i].weight;
            if (cw <= 0) continue;
            const Binding::Clip& bc = binding.clips[size_t(m[i].clip)];
            const detail::PreparedClip& clip = *bc.prepared;
            float t = clipTime(clip.clip(), p.time, loops);
            // One key search per grid of key times, not per channel.
            binding.spots.resize(clip.gridCount());
            // Cursors belong to one clip and one side of the fade; the offset keeps clips apart in
            // the shared array.
            for (size_t g = 0; g < clip.gridCount(); ++g)
                binding.spots[g] = clip.find(g, t, cursors[bc.firstCursor + g]);
            const detail::KeySpot* spot = binding.spots.data();
            const size_t tracks = clip.clip().tracks.size();
            for (size_t ti = 0; ti < tracks; ++ti) {
                int ni = binding.trackNodes[bc.firstTrack + ti];
                if (ni < 0) continue;
                const detail::PreparedClip::TrackGrids& g = clip.grids(ti);
                Acc& a = acc[size_t(ni)];
                // A negative grid means the track has no keys for that channel, so no weight is
                // added and the rest pose can take that share.
                if (g.position >= 0) {
                    a.position += clip.position(ti, spot[g.position]) * cw;
                    a.wp += cw;
                }
                if (g.rotation >= 0) addRotation(a, clip.rotation(ti, spot[g.rotation]), cw);
                if (g.scale >= 0) {
                    a.scale += clip.scale(ti, spot[g.scale]) * cw;
                    a.ws += cw;
                }
            }
        }
    };

    float currentWeight = fading_ ? fadeWeight : 1.0f;
    // The frozen pose stands in for the state left, with the same weight that state would have
    // had.
    if (fading_ && fromSnapshot_) {
        float w = 1.0f - fadeWeight;
        for (size_t i = 0; i < nodes_.size(); ++i) {
            const BoundNode& b = nodes_[i];
            Acc& a = acc[i];
            if (w <= 0) break;
            if (b.position) { a.position += b.snapPosition * w; a.wp += w; }
            if (b.rotation) addRotation(a, b.snapRotation, w);
            if (b.scale) { a.scale += b.snapScale * w; a.ws += w; }
        }
    } else if (fading_) {
        addState(previous_, 1.0f - fadeWeight, binding.cursors[0]);
    }
    addState(current_, currentWeight, binding.cursors[1]);

    for (size_t i = 0; i < nodes_.size(); ++i) {
        BoundNode& b = nodes_[i];
        SceneObject* node = binding.nodes[i];
        if (!node) continue;
        const Acc& a = acc[i];
        // Whatever weight the clips leave over goes to the pose the node had at start.
        // A node left where it is stays off the world's list of changed objects.
        if (b.position) {
            // If only the state fading in animates this node and its weight is 0.4, the result is
            // 0.4 of the clip plus 0.6 of the rest position. The result is stored even when the
            // node is not written, because startTransition freezes from it.
            b.outPosition = a.position + b.restPosition * std::max(0.0f, 1.0f - a.wp);
            if (!same(node->localPosition(), b.outPosition)) node->setLocalPosition(b.outPosition);
        }
        if (b.rotation) {
            Acc r = a;
            if (r.wr < 1.0f) addRotation(r, b.restRotation, 1.0f - r.wr);
            Quat out = r.rotation.normalized();
            // The node normalizes what it is given: the same rotation again stores the same.
            bool kept = b.shown && same(out, b.outRotation) && same(node->localRotation(), b.shownRotation);
            // The node's own value is compared with what it stored last time, not with out, since
            // normalizing may change bits. If other code turned the node meanwhile, the test fails
            // and the pose is written again.
            b.outRotation = out;
            if (!kept) {
                node->setLocalRotation(out);
                b.shownRotation = node->localRotation();
                b.shown = true;
            }
        }
        if (b.scale) {
            b.outScale = a.scale + b.restScale * std::max(0.0f, 1.0f - a.ws);
            if (!same(node->localScale(), b.outScale)) node->setLocalScale(b.outScale);
        }
    }
}

// Runs one frame of this animator. Nothing happens without a controller or a state to play.
void Animator::advance(float dt) {
    if (!ensureController() || current_.state < 0) return;
    if (!nodesBound_) bindNodes();
    Ref<Animator> self(this);
    // Tests the reference first, so no member is touched once a callback has destroyed the
    // animator.
    auto alive = [&] { return self && !isDestroyed() && isActiveAndEnabled(); };
    if (enterPending_) {
        enterPending_ = false;
        enterState(current_.state);
        if (!alive()) return;
    }
    // Transitions are judged on the time reached in the last step, and one taken here already
    // moves and shows in this step. During a fade only those from any state are tried.
    tryTransitions(fading_);
    if (!alive()) return;

    // The list is this step's alone while events run, since one may destroy this animator.
    std::vector<FiredEvent> fired;
    fired.swap(fired_);
    fired.clear();
    auto keep = hold_;  // the fired events point into its clips
    Vec3 motion;
    float f = 1.0f;
    if (fading_) {
        fadeElapsed_ += dt * speed;
        // After 0.05 of a 0.2 second fade f is 0.25, so the state left still counts for 0.75 in
        // both root motion and pose.
        f = fadeDuration_ > 0 ? clamp01(fadeElapsed_ / fadeDuration_) : 1.0f;
        if (!fromSnapshot_) step(previous_, dt, 0, fired, motion, 1.0f - f);
    }
    step(current_, dt, 1, fired, motion, f);
    applyPose(f);

    // Computed after the pose, so a rotation that the clips gave this object in this step already
    // turns the motion. The value is kept even when it is not applied to the position.
    rootMotion_ = object().localRotation() * motion;
    if (applyRootMotion) object().setLocalPosition(object().localPosition() + rootMotion_);

    int left = -1;
    if (fading_ && f >= 1.0f) {
        // The fade is closed before events run, so a transition started by an event sees a plain
        // current state. The exit callback itself waits until the events are sent.
        if (!fromSnapshot_) left = previous_.state;
        fading_ = fromSnapshot_ = false;
        previous_ = Playing{};
    }

    // std::sort does not keep the order of equal items, so the further keys make the order of
    // events at the same moment repeatable.
    std::sort(fired.begin(), fired.end(), [](const FiredEvent& a, const FiredEvent& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.pass != b.pass) return a.pass < b.pass;
        if (a.source != b.source) return a.source < b.source;
        return a.index < b.index;
    });
    SceneObject& target = object();
    ObjectRef targetRef(&target);
    // The loop uses only locals, so it can go on after an event destroys the animator while its
    // object lives. It ends once the object is gone or inactive.
    for (const FiredEvent& e : fired) {
        if (!targetRef || !target.activeInHierarchy()) break;
        target.send(e.event->function, e.event->arg);
    }
    if (!alive()) return;
    // Hands the buffer back for the next step, unless a nested use left a larger one there. This
    // touches a member, so it must follow the alive check.
    if (fired_.capacity() < fired.capacity()) fired_.swap(fired);
    if (left >= 0) exitState(left);
}

// The value is never read; it exists so that the registration runs during static initialization.
[[maybe_unused]] static const auto animatorType = registerComponent<Animator>("Animator");

}  // namespace sb

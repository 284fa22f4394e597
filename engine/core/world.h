#pragma once
// The world: every scene object of the running game, its clocks and the frame.
//
// One frame, in order:
//   frame start hooks (input)
//   fixed steps for the accumulated scaled time (none while the time scale is 0, at
//     most maxFixedStepsPerFrame): starts, fixed updates, physics step hooks,
//     trigger hooks, routines waiting for a fixed step
//   starts, updates, routines waiting for a frame, time or a condition, due delayed calls
//   animation hooks, late updates, interpolation hooks, render hooks
//   routines waiting for the end of the frame, deferred destruction, frame end hooks
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"

namespace sb {

class PhaseClock;
enum class FramePhase;

// Interpolation hooks set where things are drawn between fixed steps (draw offsets).
enum class Phase { FrameStart, PhysicsStep, Triggers, Animation, Interpolation, Render, FrameEnd };

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Time& time() { return time_; }
    const Time& time() const { return time_; }

    SceneObject* create(std::string name = "Object", SceneObject* parent = nullptr);
    // Removal happens at the end of the frame; children go first, each disabled before destroyed.
    void destroy(SceneObject* object);
    void destroy(Component* component);
    void destroyImmediate(SceneObject* object);
    void destroyImmediate(Component* component);

    // While a build scope is open, new objects and components get no lifecycle calls;
    // closing it awakes and enables what was built, in creation order.
    class BuildScope {
    public:
        explicit BuildScope(World& w);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        World& world_;
    };

    // Queries, in hierarchy order (roots in creation order, children in child order).
    const std::vector<SceneObject*>& roots() const { return roots_; }
    size_t objectCount() const { return owned_.size(); }
    SceneObject* find(std::string_view nameOrPath) const;  // active objects only
    std::vector<SceneObject*> findWithTag(std::string_view tag) const;
    template <class T> T* findActive() const;
    template <class T> std::vector<T*> findAllActive() const;
    template <class Fn> void forEachObject(Fn&& fn, bool includeInactive = true) const;

    // The frame.
    void frame(float realDeltaSeconds);
    void runFrames(int frames, float frameSeconds = 1.0f / 60.0f);
    void runSeconds(float seconds, float frameSeconds = 1.0f / 60.0f);
    void addHook(Phase phase, std::function<void()> hook, const void* owner = nullptr);
    void removeHooks(const void* owner);
    // The hooks of `owner`, made before or after, count to `phase` on the phase clock
    // instead of the phase they run in (the sound system's, run among input and render).
    void countHooksAs(const void* owner, FramePhase phase);

    // Set by PhaseClock::of; none: the frame is not timed.
    PhaseClock* phaseClock() const { return phaseClock_; }
    void setPhaseClock(PhaseClock* clock) { phaseClock_ = clock; }

    // Services of subsystems (physics world, renderer, audio), one per type.
    template <class T> T* service() const;
    template <class T> T& setService(std::unique_ptr<T> s);

    RoutineScheduler& routines() { return routines_; }

    // Game time accumulated since the last fixed step, in fixed steps (0 to 1): how far
    // drawing is between the poses of the last two steps.
    float fixedStepFraction() const;

    // Objects whose placement, scale, layer or parent were written since the last
    // clearChanged(), each once, among those with followed objects at or below them
    // (SceneObject::addFollowed); a change to an object stands for its descendants too.
    // Lets the physics world resync only what changed.
    const std::vector<SceneObject*>& changedObjects() const { return changed_; }
    void clearChanged();

private:
    friend class SceneObject;
    friend class Component;
    friend class BuildScope;

    struct DelayedCall {
        Ref<Component> target;
        std::string message;
        MessageArg arg;
        double due;
        uint64_t order;
    };

    void adopt(SceneObject* o);
    void release(SceneObject* o);
    void registerComponent(Component* c);
    void awakeAndEnable(Component* c);
    void disableComponent(Component* c);
    void queueStart(Component* c);
    void runStarts();
    void runPass(std::vector<Ref<Component>>& list, void (Component::*callback)());
    void runHooks(Phase p);
    void runDelayedCalls();
    void runDeferredDestruction();
    void destroyNow(SceneObject* o);
    void disableTree(SceneObject* o);
    void destroyTree(SceneObject* o);
    void destroyComponentNow(Component* c);
    void finishBuild();
    static void compact(std::vector<Ref<Component>>& list);

    Time time_;
    double fixedAccumulator_ = 0;
    std::vector<SceneObject*> changed_;  // before owned_: objects leave it as they go
    std::vector<std::unique_ptr<SceneObject>> owned_;
    std::vector<SceneObject*> roots_;
    // Passes hold safe references, so a component destroyed mid-pass is skipped.
    std::vector<Ref<Component>> updaters_, fixedUpdaters_, lateUpdaters_;
    std::vector<Ref<Component>> startQueue_;
    std::vector<ObjectRef> pendingObjects_;
    std::vector<Ref<Component>> pendingComponents_;
    std::vector<DelayedCall> delayedCalls_;
    uint64_t delayedOrder_ = 0;
    int buildDepth_ = 0;
    std::vector<Ref<Component>> built_;
    std::vector<ObjectRef> builtObjects_;
    bool listsDirty_ = false;
    struct Hook {
        Phase phase;
        std::function<void()> fn;
        const void* owner;
        int countAs = -1;  // a FramePhase, or -1: the phase it runs in
    };
    std::vector<Hook> hooks_;
    std::vector<std::pair<const void*, int>> hookPhases_;  // countHooksAs
    PhaseClock* phaseClock_ = nullptr;
    int hookWalks_ = 0;  // hooks running now; removal only marks them meanwhile
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
    RoutineScheduler routines_;
};

template <class Fn>
void World::forEachObject(Fn&& fn, bool includeInactive) const {
    auto rootsCopy = roots_;
    for (SceneObject* r : rootsCopy)
        r->forEachInHierarchy(includeInactive, [&](const SceneObject& o) {
            fn(const_cast<SceneObject&>(o));
            return true;
        });
}

template <class T>
T* World::findActive() const {
    T* found = nullptr;
    forEachObject([&](SceneObject& o) {
        if (found) return;
        for (T* t : o.getAll<T>())
            if (!found && dynamic_cast<Component*>(t)->isActiveAndEnabled()) found = t;
    }, false);
    return found;
}

template <class T>
std::vector<T*> World::findAllActive() const {
    std::vector<T*> out;
    forEachObject([&](SceneObject& o) {
        for (T* t : o.getAll<T>())
            if (dynamic_cast<Component*>(t)->isActiveAndEnabled()) out.push_back(t);
    }, false);
    return out;
}

template <class T>
T* World::service() const {
    auto it = services_.find(typeid(T));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
}

template <class T>
T& World::setService(std::unique_ptr<T> s) {
    T& ref = *s;
    services_[typeid(T)] = std::shared_ptr<void>(std::move(s));
    return ref;
}

}  // namespace sb

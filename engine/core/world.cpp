/*
 * Owns the scene objects and drives their lifecycle from creation to release. frame() advances the
 * clocks, then runs starts, component passes, hooks, routines and delayed calls in a fixed order,
 * and carries out queued destruction near the end. Callbacks may create, disable or destroy things
 * at nearly any point, so the walks here use safe references, take queues out before running them,
 * or set state flags before calling out. A destroyState_ of 0 means alive, 1 queued for
 * destruction, and 2 being destroyed; the step to 2 is what stops repeated teardown.
 */
#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/phase_clock.h"

namespace sb {

World::World() : routines_(*this) {}

World::~World() {
    // Safe references: an onDestroy may destroy other roots at once.
    std::vector<ObjectRef> rootsNow(roots_.begin(), roots_.end());
    for (const ObjectRef& r : rootsNow)
        if (r) destroyNow(r.get());
    // Objects go first, so their onDestroy still finds routines, hooks and services in place;
    // services are dropped last.
    routines_.stopEverything();
    delayedCalls_.clear();
    hooks_.clear();
    services_.clear();
}

void World::clearChanged() {
    for (SceneObject* o : changed_) o->changed_ = false;
    changed_.clear();
}

SceneObject* World::create(std::string name, SceneObject* parent) {
    // A parent already being destroyed takes no new children; the object becomes a root instead of
    // hanging below something about to be freed. A parent that is merely queued still accepts it.
    if (parent && parent->destroyState_ == 2) parent = nullptr;
    auto owned = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
    SceneObject* o = owned.get();
    // The slot is the object's index in owned_, taken before the push. release() relies on it to
    // remove the object without a search.
    o->ownerSlot_ = owned_.size();
    owned_.push_back(std::move(owned));
    // The mark must be set before refreshActivity() below; finishBuild() clears it and refreshes
    // again.
    if (buildDepth_ > 0) {
        o->building_ = true;
        builtObjects_.push_back(ObjectRef(o));
    }
    o->parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(o);
    o->refreshActivity();
    return o;
}

// Queues the object and leaves it working until runDeferredDestruction(). Null, a repeated request
// and an object already being destroyed are ignored.
void World::destroy(SceneObject* o) {
    if (!o || o->destroyState_ != 0) return;
    o->destroyState_ = 1;
    pendingObjects_.push_back(ObjectRef(o));
}

void World::destroy(Component* c) {
    if (!c || c->destroyState_ != 0) return;
    c->destroyState_ = 1;
    pendingComponents_.push_back(Ref<Component>(c));
}

// Also works on an object that is already queued: its queue entry then refers to nothing and is
// skipped.
void World::destroyImmediate(SceneObject* o) {
    if (o) destroyNow(o);
}

void World::destroyImmediate(Component* c) {
    if (c) destroyComponentNow(c);
}

World::BuildScope::BuildScope(World& w) : world_(w) { ++world_.buildDepth_; }

// Scopes nest: closing an inner one takes the depth from 2 to 1 and does nothing, and the
// outermost one finishes the build.
World::BuildScope::~BuildScope() {
    if (--world_.buildDepth_ == 0) world_.finishBuild();
}

void World::finishBuild() {
    // The list is taken out first, because the lifecycle calls below may open another build scope
    // and fill it again.
    auto built = std::move(builtObjects_);
    builtObjects_.clear();
    // Marks are cleared on the whole batch before the first refresh, so a callback on an early
    // object does not meet later ones still marked as building.
    for (auto& r : built)
        if (r) r->building_ = false;
    for (auto& r : built)
        if (r) r->refreshActivity();
}

// A path is split at its first slash: "Arena/Door/Handle" looks for a root "Arena", then asks it
// for "Door/Handle". If that fails, further roots of the same name are tried. For a plain name,
// roots win over deeper objects.
SceneObject* World::find(std::string_view nameOrPath) const {
    size_t slash = nameOrPath.find('/');
    std::string_view first = nameOrPath.substr(0, slash);
    for (SceneObject* r : roots_) {
        if (!r->activeInHierarchy()) continue;
        if (slash == std::string_view::npos) {
            if (r->name() == first) return r;
        } else if (r->name() == first) {
            if (SceneObject* o = r->find(nameOrPath.substr(slash + 1)); o && o->activeInHierarchy()) return o;
        }
    }
    if (slash != std::string_view::npos) return nullptr;
    // A plain name matches any active object, in hierarchy order.
    SceneObject* found = nullptr;
    forEachObject([&](SceneObject& o) {
        if (!found && o.name() == nameOrPath) found = &o;
    }, false);
    return found;
}

std::vector<SceneObject*> World::findWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    forEachObject([&](SceneObject& o) {
        if (o.tag() == tag && !o.isDestroyed()) out.push_back(&o);
    }, false);
    return out;
}

void World::registerComponent(Component* c) {
    unsigned cb = c->type().callbacks;
    if (cb & kUpdate) updaters_.emplace_back(c);
    if (cb & kFixedUpdate) fixedUpdaters_.emplace_back(c);
    if (cb & kLateUpdate) lateUpdaters_.emplace_back(c);
}

void World::awakeAndEnable(Component* c) {
    if (c->destroyState_ == 2) return;
    // awake() and onEnable() may destroy the component, so it is checked through this reference
    // before being touched again.
    Ref<Component> alive(c);
    if (!c->awoken_) {
        c->awoken_ = true;
        c->awake();
        if (!alive) return;
    }
    // Tested after awake(), which may have disabled the component or its object. The flag is set
    // before onEnable(), so a nested call does not enable it twice.
    if (c->enabled_ && !c->enabledState_ && c->object_->activeInHierarchy_ && c->destroyState_ != 2) {
        c->enabledState_ = true;
        c->onEnable();
        if (alive) queueStart(c);
    }
}

// onDisable() is paired with an earlier onEnable(): a component that was not enabled gets no call.
void World::disableComponent(Component* c) {
    if (!c->enabledState_) return;
    c->enabledState_ = false;
    c->onDisable();
}

void World::queueStart(Component* c) {
    if (c->started_ || c->startQueued_) return;
    c->startQueued_ = true;
    startQueue_.emplace_back(c);
}

void World::runStarts() {
    // Starts may enable more components; those start in the same call.
    for (int round = 0; round < 64 && !startQueue_.empty(); ++round) {
        // Taken out because start() may queue more components, which run in the next round.
        // Whatever is left after 64 rounds waits for the next call.
        auto queue = std::move(startQueue_);
        startQueue_.clear();
        for (auto& r : queue) {
            Component* c = r.get();
            if (!c) continue;
            // Cleared even if the start is skipped, so a component disabled before its turn can be
            // queued again when it is next enabled.
            c->startQueued_ = false;
            if (c->enabledState_ && !c->started_ && c->destroyState_ != 2) {
                c->started_ = true;
                c->start();
            }
        }
    }
}

void World::runPass(std::vector<Ref<Component>>& list, void (Component::*callback)()) {
    // The length is fixed up front, so components added during the pass wait for the next one.
    // Walking by index stays valid if the list reallocates.
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i].get();
        if (c && c->started_ && c->enabledState_) (c->*callback)();
    }
}

void World::compact(std::vector<Ref<Component>>& list) {
    std::erase_if(list, [](const Ref<Component>& r) { return !r; });
}

namespace {

FramePhase timedAs(Phase p) {
    switch (p) {
    case Phase::FrameStart: return FramePhase::Input;
    case Phase::PhysicsStep:
    case Phase::Triggers: return FramePhase::FixedSteps;
    case Phase::Animation: return FramePhase::Animation;
    case Phase::Render: return FramePhase::RenderSubmit;
    case Phase::Interpolation:
    case Phase::FrameEnd: break;
    }
    return FramePhase::Updates;
}

}  // namespace

void World::runHooks(Phase p) {
    // Hooks removed meanwhile are only marked, so the walk skips none; added ones run too.
    ++hookWalks_;
    for (size_t i = 0; i < hooks_.size(); ++i)
        if (hooks_[i].phase == p && hooks_[i].fn) {
            auto fn = hooks_[i].fn;  // the list may grow and move while it runs
            const int countAs = hooks_[i].countAs;
            if (phaseClock_ && countAs >= 0) {
                // The first lap books the time so far to the running phase, the second books the
                // hook's own time to its chosen phase. The clock is read again afterwards because
                // the hook may have unset it.
                phaseClock_->lap(timedAs(p));
                fn();
                if (phaseClock_) phaseClock_->lap(FramePhase(countAs));
            } else {
                fn();
            }
        }
    if (--hookWalks_ == 0) std::erase_if(hooks_, [](const Hook& h) { return !h.fn; });
}

void World::addHook(Phase phase, std::function<void()> hook, const void* owner) {
    int countAs = -1;
    for (const auto& [o, as] : hookPhases_)
        if (owner && o == owner) countAs = as;
    hooks_.push_back({phase, std::move(hook), owner, countAs});
}

void World::countHooksAs(const void* owner, FramePhase phase) {
    if (!owner) return;
    // The stored pair serves hooks added later, the loop those already present.
    hookPhases_.emplace_back(owner, int(phase));
    for (Hook& h : hooks_)
        if (h.owner == owner) h.countAs = int(phase);
}

void World::removeHooks(const void* owner) {
    for (Hook& h : hooks_)
        if (h.owner == owner) h.fn = nullptr;
    std::erase_if(hookPhases_, [owner](const auto& e) { return e.first == owner; });
    if (hookWalks_ == 0) std::erase_if(hooks_, [](const Hook& h) { return !h.fn; });
}

void World::runDelayedCalls() {
    // The slack lets a call due at 1.8 s run when the summed clock reads 1.7999995 s, instead of
    // one frame late.
    const double now = time_.time + kTimeSlack;
    std::vector<std::pair<double, uint64_t>> due;
    for (const auto& d : delayedCalls_)
        if (d.due <= now) due.emplace_back(d.due, d.order);
    if (due.empty()) return;
    // Sorts by due time, then by order number for equal times. Calls added while this batch runs
    // wait for the next frame.
    std::sort(due.begin(), due.end());
    for (const auto& [when, order] : due) {
        // A call may cancel later ones of this batch: look each up again.
        auto it = std::find_if(delayedCalls_.begin(), delayedCalls_.end(),
                               [order = order](const DelayedCall& d) { return d.order == order; });
        if (it == delayedCalls_.end()) continue;
        // Moved out and erased before the handler runs, since the handler may change the list. A
        // message the type has no handler for is dropped.
        DelayedCall call = std::move(*it);
        delayedCalls_.erase(it);
        Component* c = call.target.get();
        if (!c || c->destroyState_ == 2) continue;
        if (const MessageHandler* h = c->type().handler(call.message)) (*h)(*c, call.arg);
    }
}

// Both walk safe references: an onDisable or onDestroy may destroy a sibling or a
// component at once.
void World::disableTree(SceneObject* o) {
    // Marked before any callback, so destroying this object again from onDisable() returns at once
    // and new children are refused.
    o->destroyState_ = 2;
    std::vector<ObjectRef> kids(o->children_.begin(), o->children_.end());
    for (const ObjectRef& k : kids)
        if (k) disableTree(k.get());
    bool wasActive = o->activeInHierarchy_;
    // Cleared before the components are disabled, so awakeAndEnable() cannot switch one back on
    // during teardown.
    o->activeInHierarchy_ = false;
    for (const Ref<Component>& r : o->componentRefs()) {
        Component* c = r.get();
        if (!c) continue;
        if (wasActive) disableComponent(c);
        routines_.stopAll(*c);
    }
}

void World::destroyTree(SceneObject* o) {
    std::vector<ObjectRef> kids(o->children_.begin(), o->children_.end());
    for (const ObjectRef& k : kids)
        if (k) destroyTree(k.get());
    for (const Ref<Component>& r : o->componentRefs()) {
        Component* c = r.get();
        if (!c) continue;
        c->destroyState_ = 2;
        if (c->awoken_) c->onDestroy();
        // Stopped a second time to catch routines that onDestroy() started.
        routines_.stopAll(*c);
        std::erase_if(delayedCalls_, [c](const DelayedCall& d) { return d.target == c; });
    }
    release(o);
}

// Two passes: the tree is disabled from the leaves up before the first onDestroy(), so an
// onDisable() can still reach objects elsewhere in the tree.
void World::destroyNow(SceneObject* o) {
    if (o->destroyState_ == 2) return;
    disableTree(o);
    destroyTree(o);
    listsDirty_ = true;
}

void World::release(SceneObject* o) {
    auto& list = o->parent_ ? o->parent_->children_ : roots_;
    std::erase(list, o);
    size_t slot = o->ownerSlot_;
    std::unique_ptr<SceneObject> owned = std::move(owned_[slot]);
    // The last object fills the gap: with five objects, freeing slot 1 moves slot 4 there and
    // updates its index. The last slot itself needs no move.
    if (slot + 1 != owned_.size()) {
        owned_[slot] = std::move(owned_.back());
        owned_[slot]->ownerSlot_ = slot;
    }
    owned_.pop_back();
    owned.reset();
}

void World::destroyComponentNow(Component* c) {
    if (c->destroyState_ == 2) return;
    // Set before the callbacks, which keeps them from enabling the component again or destroying
    // it twice.
    c->destroyState_ = 2;
    disableComponent(c);
    routines_.stopAll(*c);
    std::erase_if(delayedCalls_, [c](const DelayedCall& d) { return d.target == c; });
    if (c->awoken_) c->onDestroy();
    routines_.stopAll(*c);
    auto& list = c->object_->components_;
    // Searched after the callbacks, as they may have changed the list. Erasing the entry drops the
    // object's ownership, so c must not be used afterwards.
    auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
    listsDirty_ = true;
}

void World::runDeferredDestruction() {
    // Destruction may ask for more destruction; a few rounds settle it.
    for (int round = 0; round < 16 && (!pendingObjects_.empty() || !pendingComponents_.empty()); ++round) {
        auto comps = std::move(pendingComponents_);
        pendingComponents_.clear();
        for (auto& r : comps)
            if (Component* c = r.get()) destroyComponentNow(c);
        auto objs = std::move(pendingObjects_);
        pendingObjects_.clear();
        for (auto& r : objs)
            if (SceneObject* o = r.get()) destroyNow(o);
    }
    // Dead entries are removed here, outside the passes, because erasing during one would shift
    // the indexes runPass() walks.
    if (listsDirty_) {
        compact(updaters_);
        compact(fixedUpdaters_);
        compact(lateUpdaters_);
        listsDirty_ = false;
    }
}

void World::frame(float realDelta) {
    Time& t = time_;
    ++t.frameCount;
    t.realtimeSinceStartup += realDelta;
    t.unscaledDeltaTime = realDelta;
    // Game time uses the capped length, real time the full one: a 0.5 s frame with a cap of 1/3 s
    // at scale 0.5 adds about 0.167 s of game time.
    float dt = std::min(realDelta, t.maximumDeltaTime);
    // Read once: a frame-start hook that pauses takes effect next frame, for game time
    // and fixed steps alike, so the two never drift apart.
    const float scale = std::max(t.timeScale, 0.0f);
    float scaled = dt * scale;
    t.deltaTime = scaled;
    t.time += scaled;
    PhaseClock* const clock = phaseClock_;  // a clock made mid-frame starts with the next
    if (clock) clock->beginFrame();

    runHooks(Phase::FrameStart);
    if (clock) clock->lap(FramePhase::Input);

    if (scale > 0 && t.fixedDeltaTime > 0) {
        fixedAccumulator_ += scaled;
        int steps = 0;
        // 0.05 s with a 0.02 s step gives two steps and leaves 0.01 s. After 1/3 s the limit of 8
        // steps uses 0.16 s, and the rest is cut to one step below. The tiny tolerance absorbs
        // rounding in the sums.
        while (fixedAccumulator_ + 1e-7 >= t.fixedDeltaTime && steps < t.maxFixedStepsPerFrame) {
            fixedAccumulator_ -= t.fixedDeltaTime;
            ++steps;
            t.fixedTime += t.fixedDeltaTime;
            t.inFixedStep = true;
            // Callbacks in a fixed step see the step length as deltaTime; the frame's value is put
            // back after each step.
            t.deltaTime = t.fixedDeltaTime;
            runStarts();
            runPass(fixedUpdaters_, &Component::fixedUpdate);
            runHooks(Phase::PhysicsStep);
            runHooks(Phase::Triggers);
            routines_.resumeFixedStep();
            t.inFixedStep = false;
            t.deltaTime = scaled;
        }
        // A long stall is not caught up step by step.
        if (steps == t.maxFixedStepsPerFrame) fixedAccumulator_ = std::min(fixedAccumulator_, double(t.fixedDeltaTime));
    }
    if (clock) clock->lap(FramePhase::FixedSteps);

    // Run again here so components enabled by hooks or fixed steps are started before their first
    // update.
    runStarts();
    runPass(updaters_, &Component::update);
    routines_.resumeFrame();
    runDelayedCalls();
    if (clock) clock->lap(FramePhase::Updates);
    runHooks(Phase::Animation);
    if (clock) clock->lap(FramePhase::Animation);
    runPass(lateUpdaters_, &Component::lateUpdate);
    runHooks(Phase::Interpolation);
    if (clock) clock->lap(FramePhase::Updates);
    runHooks(Phase::Render);
    if (clock) clock->lap(FramePhase::RenderSubmit);
    routines_.resumeEndOfFrame();
    // Comes after the end-of-frame routines, which can still use queued objects, and before the
    // frame end hooks.
    runDeferredDestruction();
    runHooks(Phase::FrameEnd);
    if (clock) clock->lap(FramePhase::Updates);
}

float World::fixedStepFraction() const {
    const float step = time_.fixedDeltaTime;
    // 0.01 s left of a 0.02 s step gives 0.5. Without a positive step length the result is 1.
    return step > 0 ? std::clamp(float(fixedAccumulator_ / step), 0.0f, 1.0f) : 1.0f;
}

void World::runFrames(int frames, float frameSeconds) {
    for (int i = 0; i < frames; ++i) frame(frameSeconds);
}

void World::runSeconds(float seconds, float frameSeconds) {
    // Rounds to the nearest whole frame, so a quotient a hair under 60 still gives 60 frames.
    int frames = int(std::lround(double(seconds) / double(frameSeconds)));
    runFrames(frames, frameSeconds);
}

}  // namespace sb

/*
 * Runs coroutines as named routines that belong to components. start lists a routine's state and
 * runs it to its first wait; an awaiter records the innermost frame and what it waits for, and the
 * resume passes run those whose wait is over. Nested routines share the state of their root, so a
 * failure or stop in one ends the whole chain. Ending goes through end, which merely marks a
 * routine that is running, and depth_ keeps the list from shrinking while a pass or a routine is
 * under way.
 */
#include "engine/core/routine.h"

#include <exception>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace sb {

// A finished nested routine hands control straight to its parent. After a failure or a stop
// request the parent is not resumed: control falls back to run, which ends the root.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.continuation && p.state && !p.state->failed && !p.state->stopRequested) return p.continuation;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    std::string what = "unknown exception";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    if (state) {
        state->failed = true;
        Component* owner = state->owner.get();
        logError("routine \"", state->name, "\" of ", owner ? owner->type().name : std::string("a destroyed component"),
                 " on '", owner ? owner->object().path() : std::string("?"), "' ended by an exception: ", what);
    } else {
        logError("routine ended by an exception: ", what);
    }
}

void Routine::promise_type::offer() {
    // Nested routines share the state, so the address test lets through the root's value alone.
    if (state && state->root.address() == Handle::from_promise(*this).address()) state->result->last = last;
}

static void suspendOn(Routine::Handle h, RoutineWait wait) {
    RoutineState* s = h.promise().state;
    s->leaf = h;
    s->wait = wait;
    // From a fixed step, "next frame" is this frame's update pass.
    const Time& t = s->world->time();
    // Stamped 9 in a fixed step of frame 10, it passes 9 < 10 in resumeFrame of that same frame;
    // stamped 10 elsewhere, it waits for frame 11.
    s->frameStamp = t.inFixedStep ? t.frameCount - 1 : t.frameCount;
}

void Routine::promise_type::YieldAwaiter::await_suspend(Handle h) noexcept { suspendOn(h, RoutineWait::NextFrame); }

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
    // Set before the child starts, as its first wait writes to the shared state.
    child.promise().state = parent.promise().state;
    child.promise().continuation = parent;
    return child;
}

void RoutineHandle::Awaiter::await_suspend(Routine::Handle h) noexcept {
    suspendOn(h, RoutineWait::Other);
    // Waits on the result, which end marks done, so a routine that was stopped or failed releases
    // its waiters too.
    h.promise().state->waitingOn = result;
}

bool WaitAwaiter::await_ready() noexcept { return false; }

void WaitAwaiter::await_suspend(Routine::Handle h) noexcept {
    suspendOn(h, kind);
    RoutineState* s = h.promise().state;
    const Time& t = s->world->time();
    if (kind == RoutineWait::GameSeconds) s->until = t.time + amount;
    if (kind == RoutineWait::RealSeconds) s->until = t.realtimeSinceStartup + amount;
    if (kind == RoutineWait::Condition) s->condition = std::move(condition);
}

RoutineScheduler::~RoutineScheduler() { stopEverything(); }

RoutineHandle RoutineScheduler::start(Component& owner, Routine routine, std::string name) {
    if (!routine.valid()) return {};
    if (owner.isDestroyed() || !owner.object().activeInHierarchy()) {
        logError("routine \"", name, "\" cannot start: '", owner.object().path(), "' is inactive or destroyed");
        return {};
    }
    auto st = std::make_unique<RoutineState>();
    st->world = &world_;
    st->owner = &owner;
    // Used for comparing addresses; owner is the one to ask whether the component still exists.
    st->ownerKey = &owner;
    st->name = std::move(name);
    st->id = ++lastId_;
    st->root = routine.release();
    st->root.promise().state = st.get();
    st->leaf = st->root;
    RoutineState& s = *st;
    // Listed before its first run, so that code inside it can already find or stop it.
    states_.push_back(std::move(st));
    RoutineHandle handle(s.id, s.result);
    run(s);
    return handle;
}

void RoutineScheduler::run(RoutineState& s) {
    if (s.finished) return;
    s.running = true;
    s.wait = RoutineWait::None;
    ++depth_;
    s.leaf.resume();
    --depth_;
    s.running = false;
    if (s.root.done() || s.failed || s.stopRequested) end(s);
}

void RoutineScheduler::end(RoutineState& s) {
    if (s.running) {
        // A frame cannot be destroyed while it executes; run sees the mark at the next suspension
        // and calls end again.
        s.stopRequested = true;
        return;
    }
    if (s.finished) return;
    s.finished = true;
    s.result->done = true;
    s.condition = nullptr;
    s.waitingOn.reset();
    if (s.root) {
        // Emptied before destroy, as destructors in the frame may call back into the scheduler.
        auto root = std::exchange(s.root, {});
        root.destroy();  // destroys nested frames too: each lives in its parent's frame
    }
}

void RoutineScheduler::stop(const Component& owner, std::string_view name) {
    // By index, since ending a routine can run destructors that start another and grow the list.
    for (size_t i = 0; i < states_.size(); ++i) {
        RoutineState& s = *states_[i];
        if (!s.finished && s.ownerKey == &owner && s.name == name) end(s);
    }
}

void RoutineScheduler::stop(const RoutineHandle& handle) {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i]->id == handle.id()) end(*states_[i]);
}

void RoutineScheduler::stopAll(const Component& owner) {
    for (size_t i = 0; i < states_.size(); ++i) {
        RoutineState& s = *states_[i];
        if (!s.finished && s.ownerKey == &owner) end(s);
    }
}

// A routine marked to stop counts as not running here, though count still includes it until it has
// ended.
bool RoutineScheduler::isRunning(const Component& owner, std::string_view name) const {
    for (const auto& s : states_)
        if (!s->finished && !s->stopRequested && s->ownerKey == &owner && s->name == name) return true;
    return false;
}

size_t RoutineScheduler::count() const {
    size_t n = 0;
    for (const auto& s : states_)
        if (!s->finished) ++n;
    return n;
}

template <class Ready>
void RoutineScheduler::resumeWhere(Ready&& ready) {
    // Routines started during this pass have already run to their first wait.
    size_t n = states_.size();
    // While depth_ is above 0 no state is erased, so indexes below n stay good even if a routine
    // triggers another pass.
    ++depth_;
    for (size_t i = 0; i < n; ++i) {
        RoutineState& s = *states_[i];
        if (s.finished || s.running || !ready(s)) continue;
        // Ends a waiting routine whose owner is gone instead of resuming it.
        if (!s.owner) { end(s); continue; }
        run(s);
    }
    --depth_;
    if (depth_ == 0)
        std::erase_if(states_, [](const std::unique_ptr<RoutineState>& s) { return s->finished; });
}

void RoutineScheduler::resumeFixedStep() {
    resumeWhere([](const RoutineState& s) { return s.wait == RoutineWait::FixedStep; });
}

void RoutineScheduler::resumeFrame() {
    const Time& t = world_.time();
    resumeWhere([&](RoutineState& s) {
        switch (s.wait) {
            case RoutineWait::NextFrame: return s.frameStamp < t.frameCount;
            case RoutineWait::GameSeconds: return t.time + kTimeSlack >= s.until;
            case RoutineWait::RealSeconds: return t.realtimeSinceStartup + kTimeSlack >= s.until;
            case RoutineWait::Condition: return !s.condition || s.condition();
            case RoutineWait::Other: return !s.waitingOn || s.waitingOn->done;
            default: return false;
        }
    });
}

void RoutineScheduler::resumeEndOfFrame() {
    resumeWhere([](const RoutineState& s) { return s.wait == RoutineWait::EndOfFrame; });
}

void RoutineScheduler::stopEverything() {
    for (size_t i = 0; i < states_.size(); ++i) end(*states_[i]);
    // Inside a run the states are still in use, so they stay for a later pass to erase.
    if (depth_ == 0) states_.clear();
}

}  // namespace sb

/*
 * Keeps one RoutineState for a started routine: its coroutine handles, the wait it is parked on,
 * its owner and the result others read. The scheduler owns these states and offers separate resume
 * calls for the fixed step, the frame and the end of the frame, matching the phases a wait can
 * name.
 */
#pragma once
// Runs the timed routines of one world, each in the phase its current wait names.
#include <any>
#include <coroutine>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace sb {

class Component;
class World;

struct RoutineState {
    World* world = nullptr;
    Ref<Component> owner;
    const Component* ownerKey = nullptr;
    std::string name;
    uint64_t id = 0;
    Routine::Handle root;
    std::coroutine_handle<> leaf;
    RoutineWait wait = RoutineWait::None;
    double until = 0;
    long frameStamp = 0;
    std::function<bool()> condition;
    std::shared_ptr<RoutineResult> waitingOn;
    // Shared ownership lets a RoutineHandle holding this result still read `done` and `last` once
    // the state itself is gone.
    std::shared_ptr<RoutineResult> result = std::make_shared<RoutineResult>();
    bool running = false;
    bool stopRequested = false;
    bool failed = false;
    bool finished = false;
};

class RoutineScheduler {
public:
    explicit RoutineScheduler(World& world) : world_(world) {}
    ~RoutineScheduler();

    RoutineHandle start(Component& owner, Routine routine, std::string name);
    void stop(const Component& owner, std::string_view name);
    void stop(const RoutineHandle& handle);
    void stopAll(const Component& owner);
    bool isRunning(const Component& owner, std::string_view name) const;
    size_t count() const;

    void resumeFixedStep();
    void resumeFrame();
    void resumeEndOfFrame();
    void stopEverything();

private:
    void run(RoutineState& s);
    void end(RoutineState& s);
    template <class Ready> void resumeWhere(Ready&& ready);

    World& world_;
    // Held by pointer so that growth of the vector leaves a state at its address, since promises
    // keep a raw RoutineState*.
    std::vector<std::unique_ptr<RoutineState>> states_;
    uint64_t lastId_ = 0;
    int depth_ = 0;
};

}  // namespace sb

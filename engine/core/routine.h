#pragma once
// Timed routines on C++20 coroutines. Only the world's scheduler resumes them, in
// the phase their wait names. Stopping a routine destroys its frames, so locals
// clean up; a routine awaited by another runs nested inside it.
//
//   Routine Door::open() {
//       co_await seconds(0.5f);         // game time: follows the time scale
//       co_await realSeconds(0.2f);     // real time
//       co_await nextFixedStep();
//       co_yield 42;                    // offer a value to whoever awaits this routine, wait a frame
//   }
//   startRoutine(open(), "Open");      // on a component; stopRoutine("Open"), stopAllRoutines()
#include <any>
#include <coroutine>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace sb {

class World;
struct RoutineState;

enum class RoutineWait { None, NextFrame, FixedStep, EndOfFrame, GameSeconds, RealSeconds, Condition, Other };

// What a started routine leaves behind for those who wait on it.
struct RoutineResult {
    bool done = false;
    std::any last;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;
        std::any last;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        struct YieldAwaiter {
            bool await_ready() noexcept { return false; }
            void await_suspend(Handle h) noexcept;
            void await_resume() noexcept {}
        };
        template <class V>
        YieldAwaiter yield_value(V&& v) {
            last = std::any(std::forward<V>(v));
            offer();
            return {};
        }

    private:
        void offer();
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { reset(); handle_ = std::exchange(o.handle_, {}); }
        return *this;
    }
    ~Routine() { reset(); }

    bool valid() const { return bool(handle_); }
    Handle release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it nested; the result is the last value it yielded.
    struct NestedAwaiter {
        Handle child;
        bool await_ready() noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        std::any await_resume() { return child ? std::move(child.promise().last) : std::any{}; }
    };
    NestedAwaiter operator co_await() & { return {handle_}; }
    NestedAwaiter operator co_await() && { return {handle_}; }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// A started routine, as startRoutine answers it.
class RoutineHandle {
public:
    RoutineHandle() = default;
    RoutineHandle(uint64_t id, std::shared_ptr<RoutineResult> r) : id_(id), result_(std::move(r)) {}
    uint64_t id() const { return id_; }
    bool running() const { return result_ && !result_->done; }
    const std::shared_ptr<RoutineResult>& result() const { return result_; }

    // Awaiting a handle waits, checked once per frame, until that routine ends or is stopped.
    struct Awaiter {
        std::shared_ptr<RoutineResult> result;
        bool await_ready() noexcept { return !result || result->done; }
        void await_suspend(Routine::Handle h) noexcept;
        std::any await_resume() { return result ? result->last : std::any{}; }
    };
    Awaiter operator co_await() const { return {result_}; }

private:
    uint64_t id_ = 0;
    std::shared_ptr<RoutineResult> result_;
};

struct WaitAwaiter {
    RoutineWait kind;
    double amount = 0;
    std::function<bool()> condition;

    explicit WaitAwaiter(RoutineWait k, double a = 0, std::function<bool()> c = {})
        : kind(k), amount(a), condition(std::move(c)) {}
    bool await_ready() noexcept;
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() noexcept {}
};

inline WaitAwaiter nextFrame() { return WaitAwaiter(RoutineWait::NextFrame); }
inline WaitAwaiter nextFixedStep() { return WaitAwaiter(RoutineWait::FixedStep); }
inline WaitAwaiter endOfFrame() { return WaitAwaiter(RoutineWait::EndOfFrame); }
inline WaitAwaiter seconds(float s) { return WaitAwaiter(RoutineWait::GameSeconds, s); }
inline WaitAwaiter realSeconds(float s) { return WaitAwaiter(RoutineWait::RealSeconds, s); }
// Checked once per frame, after the updates.
inline WaitAwaiter until(std::function<bool()> condition) {
    return WaitAwaiter(RoutineWait::Condition, 0, std::move(condition));
}

}  // namespace sb

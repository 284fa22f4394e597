// The phase clock: a frame's time goes to the phase it was spent in, hooks of an owner
// counted elsewhere go there, and the frames of a window fold into sums and maxima.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/component_registry.h"
#include "engine/core/phase_clock.h"
#include "engine/core/world.h"

namespace {

using namespace std::chrono_literals;

// Busy-waits, so at least the given span passes, but the thread may be held up and take longer.
// Checks on measured times are therefore lower bounds or comparisons between phases, not exact
// values.
void spin(std::chrono::microseconds span) {
    auto until = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < until) {
    }
}

// Has to match the 3000 microseconds expected as the least time in the first test.
constexpr auto kSpin = 3ms;

struct SpinInUpdate : sb::Component {
    template <class Visit> void fields(Visit&) {}
    void update() override { spin(kSpin); }
};
struct SpinInFixedUpdate : sb::Component {
    template <class Visit> void fields(Visit&) {}
    void fixedUpdate() override { spin(kSpin); }
};
struct SpinInLateUpdate : sb::Component {
    template <class Visit> void fields(Visit&) {}
    void lateUpdate() override { spin(kSpin); }
};
[[maybe_unused]] const auto a = sb::registerComponent<SpinInUpdate>("PhaseClockTest.SpinInUpdate");
[[maybe_unused]] const auto b = sb::registerComponent<SpinInFixedUpdate>("PhaseClockTest.SpinInFixedUpdate");
[[maybe_unused]] const auto c = sb::registerComponent<SpinInLateUpdate>("PhaseClockTest.SpinInLateUpdate");

struct Where {
    const char* what;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    void (*make)(sb::World&);
    sb::FramePhase counted;
};

// Its address alone serves as the identity of the owner; the value is not read. It sits outside
// the test so that the captureless lambdas can name it.
int owner = 0;  // the hooks' owner, for those counted elsewhere

TEST(PhaseClock, TimeSpentInAPartOfTheFrameGoesToItsPhase) {
    // Each row spends its time in one place and names the phase that must receive it. Late updates
    // are expected under Updates, and physics step hooks under FixedSteps, together with
    // fixedUpdate.
    const Where cases[] = {
        {"an update", [](sb::World& w) { w.create()->add<SpinInUpdate>(); }, sb::FramePhase::Updates},
        {"a fixed update", [](sb::World& w) { w.create()->add<SpinInFixedUpdate>(); }, sb::FramePhase::FixedSteps},
        {"a late update", [](sb::World& w) { w.create()->add<SpinInLateUpdate>(); }, sb::FramePhase::Updates},
        {"a frame-start hook", [](sb::World& w) { w.addHook(sb::Phase::FrameStart, [] { spin(kSpin); }); },
         sb::FramePhase::Input},
        {"an animation hook", [](sb::World& w) { w.addHook(sb::Phase::Animation, [] { spin(kSpin); }); },
         sb::FramePhase::Animation},
        {"a render hook", [](sb::World& w) { w.addHook(sb::Phase::Render, [] { spin(kSpin); }); },
         sb::FramePhase::RenderSubmit},
        {"a physics step hook", [](sb::World& w) { w.addHook(sb::Phase::PhysicsStep, [] { spin(kSpin); }); },
         sb::FramePhase::FixedSteps},
        {"a render hook counted as audio, added after",
         [](sb::World& w) {
             // This row sets the phase for the owner before the hook exists, and the next row sets
             // it afterwards. Both orders have to give Audio.
             w.countHooksAs(&owner, sb::FramePhase::Audio);
             w.addHook(sb::Phase::Render, [] { spin(kSpin); }, &owner);
         },
         sb::FramePhase::Audio},
        {"a frame-start hook counted as audio, added before",
         [](sb::World& w) {
             w.addHook(sb::Phase::FrameStart, [] { spin(kSpin); }, &owner);
             w.countHooksAs(&owner, sb::FramePhase::Audio);
         },
         sb::FramePhase::Audio},
    };
    for (const Where& c : cases) {
        SCOPED_TRACE(c.what);
        sb::World world;
        // Makes the fixed step as long as a frame, so that the measured frame has a fixed step for
        // the rows that spend their time in one.
        world.time().fixedDeltaTime = 1.0f / 60;
        c.make(world);
        sb::PhaseClock& clock = sb::PhaseClock::of(world);
        sb::PhaseWindow window;
        ASSERT_TRUE(clock.watch(&window));
        // Runs one frame ahead of the measurement so that first-frame work, such as starting
        // components, is not counted; clear then drops it from the window.
        world.frame(1.0f / 60);  // starts
        clock.endFrame();        // as the frame loop closes each frame
        window.clear();
        world.frame(1.0f / 60);
        clock.endFrame();
        ASSERT_EQ(window.frames, 1);
        const double spent = window.meanUs(c.counted);
        EXPECT_GE(spent, 3000.0);
        // Every phase except the expected one must have less time than it. They need not be zero,
        // since the rest of the frame also costs something.
        for (int i = 0; i < sb::kFramePhaseCount; ++i) {
            auto other = sb::FramePhase(i);
            if (other == c.counted) continue;
            EXPECT_LT(window.meanUs(other), spent) << sb::framePhaseName(other);
        }
        // The whole frame contains the phase, so its time cannot be smaller.
        EXPECT_GE(window.frameMeanUs(), spent);
    }
}

TEST(PhaseClock, AWindowKeepsTheSumAndTheLargestOfEachPhaseUntilCleared) {
    sb::World world;
    int frame = 0;
    // The hook reads the loop variable by reference: the frames with index 0 and 2 spin for 1 ms
    // and the one with index 1 for 4 ms, which makes the largest value differ from the mean.
    world.addHook(sb::Phase::Animation, [&frame] { spin(frame == 1 ? 4ms : 1ms); });
    sb::PhaseClock& clock = sb::PhaseClock::of(world);
    sb::PhaseWindow window;
    clock.watch(&window);
    for (frame = 0; frame < 3; ++frame) world.frame(1.0f / 60);  // each frame closes at the next one's start
    // No fourth frame follows to close the third, so without this call the window would hold two
    // frames.
    clock.endFrame();
    EXPECT_EQ(window.frames, 3);
    EXPECT_GE(window.maxOf(sb::FramePhase::Animation), 4000.0);
    EXPECT_GE(window.meanUs(sb::FramePhase::Animation), 2000.0);  // (1 + 4 + 1) / 3 ms at least
    EXPECT_LT(window.meanUs(sb::FramePhase::Animation), window.maxOf(sb::FramePhase::Animation));
    // The frame below is timed by the same clock, yet the count must stay at 3 because the window
    // has been taken off it.
    clock.unwatch(&window);
    world.frame(1.0f / 60);
    clock.endFrame();
    EXPECT_EQ(window.frames, 3) << "no longer watched";
    window.clear();
    EXPECT_EQ(window.frames, 0);
    EXPECT_EQ(window.maxOf(sb::FramePhase::Animation), 0);
}

TEST(PhaseClock, TheWorldForgetsItsClockWhenTheClockGoes) {
    sb::World world;
    {
        // Built directly on the world rather than through PhaseClock::of, so the inner scope
        // decides when the clock is destroyed.
        sb::PhaseClock clock(world);
        EXPECT_EQ(world.phaseClock(), &clock);
    }
    // The clock must have removed the world's pointer to it on destruction, or the frame below
    // would use a dead object.
    EXPECT_EQ(world.phaseClock(), nullptr);
    world.frame(1.0f / 60);  // untimed, and nothing dangles
}

}  // namespace

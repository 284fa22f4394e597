/*
 * Pins down the order of phases within a frame and the arithmetic of the clocks. Hooks, component
 * callbacks, a routine and a delayed call write to one trace, which is compared as a whole. The
 * other tests count physics steps or read the world's Time after running frames of a chosen
 * length, changing timeScale on the way.
 */
#include <gtest/gtest.h>

#include "support/trace.h"

using namespace sb;
using test::trace;

namespace {

struct PhaseProbe : Component {
    template <class Visit> void fields(Visit&) {}
    void fixedUpdate() override { trace().push_back("fixedUpdate"); }
    void update() override { trace().push_back("update"); }
    void lateUpdate() override { trace().push_back("lateUpdate"); }
    void ready() { trace().push_back("delayed call"); }
    // Each turn of the loop waits at three points that come in this order within a frame, so a
    // frame with one fixed step logs each line once.
    Routine frames() {
        while (true) {
            co_await nextFixedStep();
            trace().push_back("routine fixed");
            co_await nextFrame();
            trace().push_back("routine frame");
            co_await endOfFrame();
            trace().push_back("routine end");
        }
    }
};
// Ties the name "Ready" to the ready method, which is what lets invoke reach it by string.
[[maybe_unused]] static const auto probeType =
    registerComponent<PhaseProbe>("TestPhaseProbe").answers("Ready", &PhaseProbe::ready);

TEST(Frame, PhasesRunInOrder) {
    World world;
    for (auto [phase, name] : {std::pair{Phase::FrameStart, "frame start"}, {Phase::PhysicsStep, "physics"},
                               {Phase::Triggers, "triggers"}, {Phase::Animation, "animation"},
                               {Phase::Interpolation, "interpolation"}, {Phase::Render, "render"},
                               {Phase::FrameEnd, "frame end"}})
        world.addHook(phase, [n = std::string(name)] { trace().push_back(n); });
    auto* p = world.create("p")->add<PhaseProbe>();
    world.frame(0.02f);  // starts the probe
    p->startRoutine(p->frames());
    p->invoke("Ready", 0.0f);
    trace().clear();
    world.frame(0.02f);
    std::vector<std::string> expected{"frame start", "fixedUpdate", "physics", "triggers", "routine fixed",
                                      "update", "routine frame", "delayed call", "animation", "lateUpdate",
                                      "interpolation", "render", "routine end", "frame end"};
    EXPECT_EQ(trace(), expected);
}

TEST(Frame, AHookRemovingItselfSkipsNoOtherHook) {
    World world;
    int owner = 0, ranAfter = 0;
    // Removes every hook registered under this owner while hooks are running. The next hook has no
    // owner, so it stays and must run in both frames.
    world.addHook(Phase::FrameStart, [&] { world.removeHooks(&owner); }, &owner);
    world.addHook(Phase::FrameStart, [&] { ++ranAfter; });
    world.runFrames(2);
    EXPECT_EQ(ranAfter, 2);
}

TEST(Frame, FixedStepsFollowScaledTimeWithACap) {
    World world;
    int steps = 0;
    world.addHook(Phase::PhysicsStep, [&] { ++steps; });
    world.runFrames(10, 0.01f);
    EXPECT_EQ(steps, 5) << "0.1 s of 0.02 s steps";
    steps = 0;
    world.time().timeScale = 0;
    world.runFrames(10, 0.02f);
    EXPECT_EQ(steps, 0);
    // Ten frames of 0.02 s at half speed make 0.1 s of game time, which is again 5 steps.
    world.time().timeScale = 0.5f;
    world.runFrames(10, 0.02f);
    EXPECT_EQ(steps, 5);
    steps = 0;
    world.time().timeScale = 1;
    // At 0.02 s a step, 0.3 s would hold about 15 steps; the count must stop at the cap instead.
    world.frame(0.3f);  // a stall: capped, not caught up
    EXPECT_EQ(steps, world.time().maxFixedStepsPerFrame);
    // 10 + 10 + 10 + 1 frames: frames count even while timeScale is 0.
    EXPECT_GE(world.time().frameCount, 31);
}

TEST(Frame, PausingFromAFrameStartHookKeepsGameAndFixedTimeTogether) {
    World world;
    int frame = 0;
    // A pause button clicked on frame 10 of every 30, resumed on frame 20.
    world.addHook(Phase::FrameStart, [&] {
        // The scale changes inside the frame that is already running. In each run of 30, frames 10
        // to 19 are paused and the other 20 advance the game by 20/60 s.
        if (frame % 30 == 10) world.time().timeScale = 0;
        if (frame % 30 == 20) world.time().timeScale = 1;
        ++frame;
    });
    for (int pause = 0; pause < 6; ++pause) {
        world.runFrames(30, 1.0f / 60.0f);
        const Time& t = world.time();
        // Game time may not fall behind fixed time, beyond rounding, and may lead it by less than
        // one step. A frame that used the old scale for one clock and the new scale for the other
        // would make this gap drift with each pause.
        EXPECT_GE(t.time - t.fixedTime, -1e-6) << "after pause " << pause;
        EXPECT_LT(t.time - t.fixedTime, double(t.fixedDeltaTime)) << "after pause " << pause;
    }
}

TEST(Frame, TimeClocksAdvance) {
    World world;
    world.time().timeScale = 0.5f;
    // 10 frames of 0.02 s give 0.2 s of real time; the scale of 0.5 halves that to 0.1 s of game
    // time, or 0.01 s a frame.
    world.runFrames(10, 0.02f);
    EXPECT_NEAR(world.time().time, 0.1, 1e-6);
    EXPECT_NEAR(world.time().realtimeSinceStartup, 0.2, 1e-6);
    EXPECT_NEAR(world.time().deltaTime, 0.01f, 1e-6f);
    EXPECT_EQ(world.time().frameCount, 10);
}

}  // namespace

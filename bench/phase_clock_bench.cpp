// What the frame's phase timers cost: the same frame with no clock, and with a clock
// watched by a window (as --stats runs), which must allocate nothing.
#include <benchmark/benchmark.h>

#include "bench/allocation_count.h"
#include "engine/core/component_registry.h"
#include "engine/core/phase_clock.h"
#include "engine/core/world.h"

using namespace sb;

namespace {

struct Turn : Component {
    float angle = 0;
    template <class Visit> void fields(Visit& v) { v("angle", angle); }
    void update() override { angle += 0.01f; }
    void fixedUpdate() override { angle -= 0.005f; }
    void lateUpdate() override { angle *= 0.999f; }
};
[[maybe_unused]] const auto turnType = registerComponent<Turn>("PhaseClockBench.Turn");

int soundOwner = 0;

// Arg 0: no clock; 1: a clock with a window, closed after each frame as the frame loop
// does, and a hook of each phase, one of them counted as audio.
void BM_FramePhases(benchmark::State& state) {
    const bool timed = state.range(0) != 0;
    World world;
    world.time().fixedDeltaTime = 1.0f / 60;
    for (int i = 0; i < 200; ++i) world.create("o")->add<Turn>();
    float sink = 0;
    for (Phase p : {Phase::FrameStart, Phase::PhysicsStep, Phase::Animation, Phase::Render, Phase::FrameEnd})
        world.addHook(p, [&sink] { sink += 1; });
    world.countHooksAs(&soundOwner, FramePhase::Audio);
    world.addHook(Phase::Render, [&sink] { sink -= 1; }, &soundOwner);
    PhaseWindow window;
    PhaseClock* clock = nullptr;
    if (timed) {
        clock = &PhaseClock::of(world);
        clock->watch(&window);
    }
    world.frame(1.0f / 60);
    uint64_t allocations = 0;
    for (auto _ : state) {
        uint64_t before = bench::allocations();
        world.frame(1.0f / 60);
        if (clock) {
            clock->lap(FramePhase::SwapWait);
            clock->endFrame();
        }
        allocations += bench::allocations() - before;
    }
    benchmark::DoNotOptimize(sink);
    state.counters["allocs_per_frame"] = double(allocations) / double(state.iterations());
    state.counters["frames_in_window"] = double(window.frames);
}
BENCHMARK(BM_FramePhases)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

#include <benchmark/benchmark.h>

#include <chrono>

#include "allocation_count.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/platform/frame_timer.h"
#include "game/enemies/arena_choices.h"
#include "game/enemies/enemy_ai.h"

namespace {

// The brawl benchmark's headless step: the shipped Arena scene with the argument's count
// of enemies, one fixed step per frame, timed without the frame's render phase (as
// `sidebrawl --headless --bench-brawl N` times it). Counts heap allocations per step.
void BM_BrawlStep(benchmark::State& state) {
    sb::World world;
    sb::FrameTimer& timer = sb::FrameTimer::install(world);
    std::string error;
    if (!takeArenaChoices(world, "", int(state.range(0)), true, error) ||
        !sb::SceneManager::of(world).loadSceneNow("Arena")) {
        state.SkipWithError("the Arena scene did not load");
        return;
    }
    const float step = world.time().fixedDeltaTime;
    world.runFrames(60, step);
    timer.startMeasuring(true);
    uint64_t allocations = 0;
    for (auto _ : state) {
        uint64_t before = bench::allocations();
        timer.frameBegins();
        world.frame(step);
        timer.frameEnds();
        allocations += bench::allocations() - before;
        state.SetIterationTime(timer.lastUs() * 1e-6);
    }
    state.counters["allocs_per_step"] = double(allocations) / double(state.iterations());
    state.counters["enemies"] = double(world.findAllActive<EnemyAI>().size());
}
BENCHMARK(BM_BrawlStep)->Arg(50)->Arg(200)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

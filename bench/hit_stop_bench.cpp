#include <benchmark/benchmark.h>

#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/platform/frame_timer.h"
#include "game/enemies/arena_choices.h"
#include "game/enemies/brawl_target.h"
#include "game/enemies/enemy_ai.h"
#include "game/frame/player_options.h"
#include "game/units/hit_stop.h"

namespace {

// The brawl benchmark's headless step with hit-stop off (0) or on (1): the shipped Arena
// with the first argument's count of enemies, the target striking back (unlike the
// plain brawl step) so that blows land both ways, one fixed step per frame. `holds`
// counts the units that were ever held, so the on case is known to exercise it.
void BM_BrawlStepHitStop(benchmark::State& state) {
    sb::World world;
    PlayerOptions::of(world).hitStop = state.range(1) != 0;
    sb::FrameTimer& timer = sb::FrameTimer::install(world);
    std::string error;
    if (!takeArenaChoices(world, "", int(state.range(0)), false, error) ||
        !sb::SceneManager::of(world).loadSceneNow("Arena")) {
        state.SkipWithError("the Arena scene did not load");
        return;
    }
    const float step = world.time().fixedDeltaTime;
    world.runFrames(1, step);  // the arena makes its target
    for (BrawlTarget* t : world.findAllActive<BrawlTarget>()) t->logHits = false;
    world.runFrames(59, step);
    timer.startMeasuring(true);
    for (auto _ : state) {
        timer.frameBegins();
        world.frame(step);
        timer.frameEnds();
        state.SetIterationTime(timer.lastUs() * 1e-6);
    }
    int holds = 0;
    world.forEachObject([&](sb::SceneObject& o) { holds += o.get<HitStop>() != nullptr; });
    state.counters["holds"] = holds;
    state.counters["enemies"] = double(world.findAllActive<EnemyAI>().size());
}
BENCHMARK(BM_BrawlStepHitStop)->ArgsProduct({{50, 200}, {0, 1}})->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

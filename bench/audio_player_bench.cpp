#include <benchmark/benchmark.h>

#include "engine/core/object_template.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "game/audio/audio_player.h"

namespace {

// A busy fight: four positioned hits and one plain sound per frame on the shipped
// sound table, each positioned one a temporary object that removes itself.
void BM_SoundPlayerBusyFrame(benchmark::State& state) {
    auto original = sb::Resources::load<sb::ObjectTemplate>("AudioPlayer");
    if (!original) {
        state.SkipWithError("no AudioPlayer template");
        return;
    }
    sb::World world;
    auto* player = sb::instantiate(world, *original)->get<AudioPlayer>();
    const char* hits[] = {"EnemyDeath", "EnemyGroundPunchHit", "Drop", "PunchHit"};
    world.runSeconds(1);
    for (auto _ : state) {
        for (const char* h : hits) player->playSFXAtPosition(h, {1, 0, 0});
        player->playSFX("PlayerHit");
        world.frame(1.0f / 60.0f);
    }
    state.counters["objects"] = double(world.objectCount());
}
BENCHMARK(BM_SoundPlayerBusyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

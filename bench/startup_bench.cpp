// Start-up and scene loads, headless, on the shipped content: the main menu's content
// read from a cold cache, a world brought up to the main menu's first frame (what
// `sidebrawl --headless --scene 00_MainMenu --frames 1` does after main), and the game
// scene's load from the main menu to the end of its first frame (level 1).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/platform/app_setup.h"
#include "engine/render/texture.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// As a headless run reads pictures.
struct HeadlessPictures {
    HeadlessPictures() { sb::Texture::setKeepPixelsAfterLoad(false); }
    ~HeadlessPictures() { sb::Texture::setKeepPixelsAfterLoad(true); }
};

std::unique_ptr<sb::World> worldAtMainMenu(benchmark::State& state) {
    auto world = std::make_unique<sb::World>();
    sb::setUpWorld(*world, {.soundDevice = false});
    if (!sb::SceneManager::of(*world).loadSceneNow("00_MainMenu")) state.SkipWithError("the main menu did not load");
    world->frame(kFrame);
    return world;
}

void BM_MainMenuContentParse(benchmark::State& state) {
    HeadlessPictures pictures;
    for (auto _ : state) {
        state.PauseTiming();
        sb::Resources::clearCache();
        state.ResumeTiming();
        auto scene = sb::Resources::load<sb::SceneAsset>("Scenes/00_MainMenu");
        if (!scene) state.SkipWithError("the main menu scene did not load");
        benchmark::DoNotOptimize(scene);
    }
    sb::Resources::clearCache();
}
BENCHMARK(BM_MainMenuContentParse)->Unit(benchmark::kMillisecond);

void BM_MainMenuStartHeadless(benchmark::State& state) {
    HeadlessPictures pictures;
    for (auto _ : state) {
        state.PauseTiming();
        sb::Resources::clearCache();
        state.ResumeTiming();
        auto world = worldAtMainMenu(state);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    sb::Resources::clearCache();
}
BENCHMARK(BM_MainMenuStartHeadless)->Unit(benchmark::kMillisecond);

void BM_GameSceneLoadFromMainMenu(benchmark::State& state) {
    HeadlessPictures pictures;
    for (auto _ : state) {
        state.PauseTiming();
        sb::Resources::clearCache();
        auto world = worldAtMainMenu(state);
        state.ResumeTiming();
        if (!sb::SceneManager::of(*world).loadScene("01_Game")) state.SkipWithError("the game scene did not load");
        world->frame(kFrame);  // the load, at the end of this frame
        world->frame(kFrame);  // its first frame: the level is built
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    sb::Resources::clearCache();
}
BENCHMARK(BM_GameSceneLoadFromMainMenu)->Unit(benchmark::kMillisecond);

}  // namespace

// The main camera among many objects, as every frame and every camera shake (one a
// blow landed) ask for it: with the enabled cameras listed, the scene's size does not matter.
#include <benchmark/benchmark.h>

#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace {

void BM_MainCamera(benchmark::State& state) {
    sb::World world;
    for (int64_t i = 0; i < state.range(0); ++i) world.create("o");
    sb::SceneObject* eye = world.create("Camera");
    eye->setTag("MainCamera");
    eye->add<sb::Camera>();
    for (auto _ : state) benchmark::DoNotOptimize(sb::Camera::main(world));
}
BENCHMARK(BM_MainCamera)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

#include <benchmark/benchmark.h>

#include "engine/anim/animator.h"
#include "engine/anim/curve.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace {

// A fighter-sized rig: 12 nodes, every one keyed in position and rotation, a locomotion
// blend and an attack with events, as the game's units will have.
std::string fighterController() {
    std::string tracks;
    for (int i = 0; i < 12; ++i) {
        if (i) tracks += ",";
        tracks += sb::concat("\"Body/N", i, "\": {\"position\": [[0, 0, ", i, ", 0], [0.4, 0.1, ", i,
                             ", 0], [0.8, 0, ", i, ", 0]], \"rotation\": [[0, 0, 0, 0], [0.4, 30, 10, 0], [0.8, 0, 0, 0]]}");
    }
    std::string clip = sb::concat("{\"length\": 0.8, \"loop\": true, \"tracks\": {", tracks,
                                  "}, \"rootMotion\": [[0, 0, 0, 0], [0.8, 0, 0, 1]]}");
    return sb::concat(R"({"parameters": {"MovementSpeed": 0, "Punch": "trigger"},
        "states": [{"name": "Locomotion", "blend": {"by": "MovementSpeed", "clips": [
            {"clip": )", clip, R"(, "at": 0}, {"clip": )", clip, R"(, "at": 4}]}},
          {"name": "Punch", "clip": )", clip, R"(}],
        "transitions": [{"from": "*", "to": "Punch", "when": "Punch", "fade": 0.1},
                        {"from": "Punch", "to": "Locomotion", "exitTime": 1, "fade": 0.1}]})");
}

void BM_AnimatorFrame(benchmark::State& state) {
    const int units = int(state.range(0));
    std::string error;
    auto controller = sb::parseController(fighterController(), "bench.controller.json", error);
    if (!controller) { state.SkipWithError(error.c_str()); return; }
    sb::World world;
    std::vector<sb::Animator*> animators;
    for (int u = 0; u < units; ++u) {
        sb::SceneObject* model = world.create("Model");
        sb::SceneObject* body = world.create("Body", model);
        for (int i = 0; i < 12; ++i) world.create(sb::concat("N", i), body);
        auto* a = model->add<sb::Animator>();
        a->controller = sb::AssetRef<sb::AnimatorController>(controller);
        a->applyRootMotion = true;
        animators.push_back(a);
    }
    long frame = 0;
    for (auto _ : state) {
        // Half the units mid-blend, and one in eight punching (so cross-fading) at a time.
        for (int u = 0; u < units; ++u) {
            animators[size_t(u)]->setFloat("MovementSpeed", float((u + frame) % 5));
            if ((u + frame) % 8 == 0) animators[size_t(u)]->setTrigger("Punch");
        }
        world.frame(1.0f / 60.0f);
        ++frame;
    }
    state.SetItemsProcessed(state.iterations() * units);
}
BENCHMARK(BM_AnimatorFrame)->Arg(1)->Arg(16)->Arg(64);

void BM_CurveEvaluate(benchmark::State& state) {
    sb::AnimationCurve c{{0, 0}, {0.1f, 1, 0, 0, sb::TangentMode::Smooth}, {0.25f, -0.5f}, {0.4f, 0.2f}, {0.5f, 0}};
    float t = 0, sum = 0;
    for (auto _ : state) {
        sum += c.evaluate(t);
        t = t > 0.5f ? 0 : t + 0.013f;
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_CurveEvaluate);

}  // namespace

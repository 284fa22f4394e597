#include <benchmark/benchmark.h>

#include "allocation_count.h"
#include "engine/anim/animator.h"
#include "engine/anim/curve.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object_template.h"
#include "engine/core/resources.h"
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

// Answers the enemy clips' events, so sending them costs what it does in the game
// without the sound, camera and combat work behind them.
struct BenchEventSink : sb::Component {
    long events = 0;
    template <class Visit> void fields(Visit&) {}
    void onEvent() { ++events; }
    void onText(const std::string&) { ++events; }
    void onNumber(float) { ++events; }
};
[[maybe_unused]] const auto benchEventSinkType = sb::registerComponent<BenchEventSink>("BenchEventSink")
                                                     .answers("Ready", &BenchEventSink::onEvent)
                                                     .answers("Check4Hit", &BenchEventSink::onEvent)
                                                     .answers("PlaySFX", &BenchEventSink::onText)
                                                     .answers("CamShake", &BenchEventSink::onNumber);

// The shipped model's node tree: names and rest transforms, without its renderers.
void copyTree(sb::World& world, const sb::ProtoNode& from, sb::SceneObject* parent, sb::SceneObject*& made) {
    made = world.create(from.name, parent);
    made->setLocalPosition(from.position);
    made->setLocalRotation(from.rotation);
    made->setLocalScale(from.scale);
    for (const auto& child : from.children) {
        sb::SceneObject* c = nullptr;
        copyTree(world, *child, made, c);
    }
}

// 200 copies of the shipped Brawler's model (its node tree and its controller) for a
// frame, driven as the enemy logic drives them: a walking speed set every frame, now and
// then an attack, a hit, a block or a return to idle, so fades and events keep coming.
void BM_BrawlerAnimators(benchmark::State& state) {
    const int units = int(state.range(0));
    auto brawler = sb::Resources::load<sb::ObjectTemplate>("Characters/Enemies/Brawler");
    const sb::ProtoNode* model = brawler ? const_cast<sb::ProtoNode&>(brawler->root()).find("Model") : nullptr;
    const sb::Animator* shipped = nullptr;
    if (model)
        for (const auto& c : model->components)
            if (auto* a = dynamic_cast<const sb::Animator*>(c.instance.get())) shipped = a;
    if (!shipped || !shipped->controller) { state.SkipWithError("no Brawler model with a controller"); return; }
    sb::World world;
    std::vector<sb::Animator*> animators;
    std::vector<BenchEventSink*> sinks;
    for (int u = 0; u < units; ++u) {
        sb::SceneObject* root = world.create("Brawler");
        root->setLocalPosition({float(u % 20), 0, float(u / 20)});
        sb::SceneObject* m = nullptr;
        copyTree(world, *model, root, m);
        sinks.push_back(m->add<BenchEventSink>());
        auto* a = m->add<sb::Animator>();
        a->controller = shipped->controller;
        animators.push_back(a);
    }
    static const char* const kActions[] = {"Punch1", "Idle", "Punch2", "Hit1", "Idle", "Defend", "Hit2", "Idle"};
    long frame = 0;
    auto drive = [&] {
        for (int u = 0; u < units; ++u) {
            long t = frame + u * 7;
            // Back and forth through the whole locomotion blend, one unit in four standing.
            float speed = u % 4 == 0 ? 0.0f : float((t % 240) - 80) * 0.05f;
            animators[size_t(u)]->setFloat("MovementSpeed", speed);
            if (t % 45 == 0) animators[size_t(u)]->setTrigger(kActions[(t / 45) % 8]);
        }
        world.frame(1.0f / 60.0f);
        ++frame;
    };
    for (int i = 0; i < 120; ++i) drive();  // past the first binding and entries
    long events = 0;
    for (const BenchEventSink* s : sinks) events -= s->events;
    uint64_t before = bench::allocations();
    for (auto _ : state) drive();
    state.counters["allocs_per_frame"] = double(bench::allocations() - before) / double(state.iterations());
    for (const BenchEventSink* s : sinks) events += s->events;
    state.counters["events_per_frame"] = double(events) / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * units);
}
BENCHMARK(BM_BrawlerAnimators)->Arg(200)->Unit(benchmark::kMicrosecond);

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

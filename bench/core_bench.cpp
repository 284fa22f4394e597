#include <benchmark/benchmark.h>

#include "engine/core/component_registry.h"
#include "engine/core/world.h"

using namespace sb;

namespace {

struct Spin : Component {
    float speed = 1;
    template <class Visit> void fields(Visit& v) { v("speed", speed); }
    void update() override { object().setLocalRotation(object().localRotation() * Quat::euler(0, speed, 0)); }
};
struct Drift : Component {
    float step = 0.001f;
    template <class Visit> void fields(Visit& v) { v("step", step); }
    void fixedUpdate() override { object().setLocalPosition(object().localPosition() + Vec3{step, 0, 0}); }
};
struct Watch : Component {
    float seen = 0;
    template <class Visit> void fields(Visit&) {}
    void lateUpdate() override { seen += object().localPosition().x; }
};

// One frame of 1,000 objects with 3 components each; the frame time equals the fixed
// step, so every frame runs one fixed step as well.
void BM_Frame1000Objects(benchmark::State& state) {
    World world;
    for (int i = 0; i < 1000; ++i) {
        SceneObject* o = world.create("o");
        o->add<Spin>();
        o->add<Drift>();
        o->add<Watch>();
    }
    world.frame(0.02f);
    for (auto _ : state) world.frame(0.02f);
    state.SetItemsProcessed(state.iterations() * 3000);
}
BENCHMARK(BM_Frame1000Objects)->Unit(benchmark::kMicrosecond);

}  // namespace

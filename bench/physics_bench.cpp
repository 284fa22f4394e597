#include <benchmark/benchmark.h>

#include "engine/core/component_registry.h"
#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_body.h"

using namespace sb;

namespace {

// What a unit does every fixed step: its velocity request, a ground test and a wall test.
struct BenchUnit : Component {
    Vec3 velocity;
    bool query = true;
    int found = 0;
    template <class Visit> void fields(Visit& v) { v("velocity", velocity); }
    void fixedUpdate() override {
        get<PhysicsBody>()->setVelocity(velocity);
        if (!query) return;
        Physics& p = Physics::of(world());
        Vec3 at = object().position();
        static const LayerMask ground = Layers::mask({"Environment"});
        found += int(p.overlapCapsule(at + Vec3{0, 1, 0}, at + Vec3{0, 0.4f, 0}, 0.5f, ground).size());
        found += int(p.overlapSphere(at + Vec3{0, 0.6f, 0} + velocity.normalized() * 0.2f, 0.5f, ground).size());
    }
};

// 200 capsules walking on a floor, one fixed step per frame; with the argument 0 the
// units skip their queries, which shows the cost of the step alone.
void BM_Physics200Capsules(benchmark::State& state) {
    World world;
    world.time().fixedDeltaTime = 0.02f;
    {
        World::BuildScope build(world);
        SceneObject* floor = world.create("Floor");
        floor->setLayer("Environment");
        floor->setPosition({0, -0.5f, 0});
        floor->add<BoxCollider>()->size = {400, 1, 60};
        for (int i = 0; i < 200; ++i) {
            SceneObject* u = world.create("Unit");
            u->setLayer("Enemy");
            u->setPosition({-100.0f + float(i % 50) * 4, 0, -12.0f + float(i / 50) * 8});
            auto* body = u->add<PhysicsBody>();
            body->setFreezeRotation(true, true, true);
            u->add<CapsuleCollider>()->center = {0, 1, 0};
            // Alternate directions so that neighbours meet and push now and then.
            auto* unit = u->add<BenchUnit>();
            unit->velocity = {i % 2 ? 3.0f : -3.0f, 0, i % 3 ? 1.0f : -1.0f};
            unit->query = state.range(0) != 0;
        }
    }
    world.runFrames(50, 0.02f);
    for (auto _ : state) world.frame(0.02f);
    state.counters["steps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Physics200Capsules)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

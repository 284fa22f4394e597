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

// A floor 400 units long with its top at y = 0, on the ground layer.
void makeFloor(World& world, float depth) {
    SceneObject* floor = world.create("Floor");
    floor->setLayer("Environment");
    floor->setPosition({0, -0.5f, 0});
    floor->add<BoxCollider>()->size = {400, 1, depth};
}

// 200 capsules walking on a floor, one fixed step per frame; with the argument 0 the
// units skip their queries, which shows the cost of the step alone.
void BM_Physics200Capsules(benchmark::State& state) {
    World world;
    world.time().fixedDeltaTime = 0.02f;
    {
        World::BuildScope build(world);
        makeFloor(world, 60);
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

namespace {

// A player's fixed step: its velocity request, a ray for the ground and a wall test.
struct BenchPlayer : Component {
    float speed = 1.5f;
    int found = 0;
    template <class Visit> void fields(Visit& v) { v("speed", speed); }
    void fixedUpdate() override {
        Vec3 at = object().position();
        // Back and forth between x = -12 and +12.
        if ((at.x > 12 && speed > 0) || (at.x < -12 && speed < 0)) speed = -speed;
        auto* body = get<PhysicsBody>();
        body->setVelocity({speed, body->velocity().y, 0});
        Physics& p = Physics::of(world());
        static const LayerMask ground = Layers::mask({"Environment"});
        found += int(p.raycast(at + Vec3{0, 0.1f, 0}, Vec3::down(), 0.3f, ground).has_value());
        found += int(p.overlapSphere(at + Vec3{speed > 0 ? 0.4f : -0.4f, 1, 0}, 0.3f, ground).size());
    }
};

// One player capsule beside the argument's count of static unit boxes, laid out as in
// the bare-Bullet reference; a step should cost the same whatever the scenery.
void BM_PlayerStepBesideStatics(benchmark::State& state) {
    World world;
    world.time().fixedDeltaTime = 0.02f;
    {
        World::BuildScope build(world);
        makeFloor(world, 200);
        for (int i = 0; i < int(state.range(0)); ++i) {
            SceneObject* o = world.create("Crate");
            o->setLayer("Environment");
            o->setPosition({float(i % 64) * 6 - 190, 0.5f, i % 2 ? 3.5f : -3.5f});
            o->add<BoxCollider>();
        }
        SceneObject* u = world.create("Player");
        u->setLayer("Player");
        auto* body = u->add<PhysicsBody>();
        body->setFreezeRotation(true, true, true);
        auto* capsule = u->add<CapsuleCollider>();
        capsule->radius = 0.35f;
        capsule->height = 1.8f;
        capsule->center = {0, 0.9f, 0};
        u->add<BenchPlayer>();
    }
    world.runFrames(60, 0.02f);
    for (auto _ : state) world.frame(0.02f);
}
BENCHMARK(BM_PlayerStepBesideStatics)->Arg(0)->Arg(512)->Arg(4096)->Unit(benchmark::kMicrosecond);

}  // namespace

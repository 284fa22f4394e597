#include <benchmark/benchmark.h>

#include <cmath>

#include "allocation_count.h"

#include "engine/core/component_registry.h"
#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_body.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"

using namespace sb;

namespace {

enum class Probes { None, Lists, Checks };

// What a unit does every fixed step: its velocity request, a ground test, a wall test
// and a drop test ahead, by the list queries or by the checks.
struct BenchUnit : Component {
    Vec3 velocity;
    Probes probes = Probes::Checks;
    int found = 0;
    template <class Visit> void fields(Visit& v) { v("velocity", velocity); }
    void fixedUpdate() override {
        // Back and forth every 2 s, so that however long the run, the units stay on the floor.
        Vec3 v = std::fmod(time().fixedTime, 4.0) < 2 ? velocity : -velocity;
        get<PhysicsBody>()->setVelocity(v);
        if (probes == Probes::None) return;
        Physics& p = Physics::of(world());
        Vec3 at = object().position(), ahead = v.normalized();
        static const LayerMask ground = Layers::mask({"Environment"});
        Vec3 top = at + Vec3{0, 1, 0}, feet = at + Vec3{0, 0.4f, 0}, wall = at + Vec3{0, 0.6f, 0} + ahead * 0.2f;
        if (probes == Probes::Lists) {
            found += int(p.overlapCapsule(top, feet, 0.5f, ground).size());
            found += int(p.overlapSphere(wall, 0.5f, ground).size());
        } else {
            found += int(p.checkCapsule(top, feet, 0.5f, ground));
            found += int(p.checkSphere(wall, 0.5f, ground));
        }
        found += int(p.raycast(at + ahead * 0.5f + Vec3{0, 0.5f, 0}, Vec3::down(), 1, ground).has_value());
    }
};

// A floor 400 units long with its top at y = 0, on the ground layer.
void makeFloor(World& world, float depth) {
    SceneObject* floor = world.create("Floor");
    floor->setLayer("Environment");
    floor->setPosition({0, -0.5f, 0});
    floor->add<BoxCollider>()->size = {400, 1, depth};
}

// Units walking on a floor 4 units apart, as in the bare-Bullet reference.
void makeUnits(World& world, int n, Probes probes) {
    World::BuildScope build(world);
    makeFloor(world, 60);
    for (int i = 0; i < n; ++i) {
        SceneObject* u = world.create("Unit");
        u->setLayer("Enemy");
        u->setPosition({-100.0f + float(i % 50) * 4, 0, -12.0f + float(i / 50) * 8});
        auto* body = u->add<PhysicsBody>();
        body->setFreezeRotation(true, true, true);
        u->add<CapsuleCollider>()->center = {0, 1, 0};
        // Alternate directions so that neighbours meet and push now and then.
        auto* unit = u->add<BenchUnit>();
        unit->velocity = {i % 2 ? 3.0f : -3.0f, 0, i % 3 ? 1.0f : -1.0f};
        unit->probes = probes;
    }
}

// One fixed step per frame of the first argument's count of units, with no probes
// (the step alone), the list queries or the checks; also what a step allocates.
void BM_UnitsStep(benchmark::State& state) {
    World world;
    world.time().fixedDeltaTime = 0.02f;
    makeUnits(world, int(state.range(0)), Probes(state.range(1)));
    world.runFrames(50, 0.02f);
    uint64_t before = bench::allocations();
    for (auto _ : state) world.frame(0.02f);
    state.counters["allocs_per_step"] = double(bench::allocations() - before) / double(state.iterations());
    state.SetLabel(state.range(1) == 0 ? "step only" : state.range(1) == 1 ? "lists" : "checks");
}
BENCHMARK(BM_UnitsStep)->ArgsProduct({{50, 200}, {0, 1, 2}})->Unit(benchmark::kMicrosecond);

// One query at a unit's feet among 200 units on the floor, each form in turn.
void BM_Query(benchmark::State& state) {
    World world;
    world.time().fixedDeltaTime = 0.02f;
    makeUnits(world, 200, Probes::None);
    world.runFrames(5, 0.02f);
    Physics& p = Physics::of(world);
    const LayerMask ground = Layers::mask({"Environment"}), units = Layers::mask({"Enemy"});
    const Vec3 at = world.roots()[1]->position();
    const Vec3 top = at + Vec3{0, 1, 0}, feet = at + Vec3{0, 0.4f, 0};
    const Vec3 front = at + Vec3{0.6f, 1, 0}, half{0.3f, 0.3f, 0.5f};
    std::vector<Collider*> kept;
    int found = 0;
    const char* labels[] = {"overlapSphere", "checkSphere", "overlapCapsule", "checkCapsule",
                            "overlapBox", "overlapBox into a kept list", "raycast"};
    uint64_t before = bench::allocations();
    for (auto _ : state) {
        switch (state.range(0)) {
            case 0: found += int(p.overlapSphere(feet, 0.5f, ground).size()); break;
            case 1: found += int(p.checkSphere(feet, 0.5f, ground)); break;
            case 2: found += int(p.overlapCapsule(top, feet, 0.5f, ground).size()); break;
            case 3: found += int(p.checkCapsule(top, feet, 0.5f, ground)); break;
            case 4: found += int(p.overlapBox(front, half, Quat::identity(), units).size()); break;
            case 5: p.overlapBox(kept, front, half, Quat::identity(), units); found += int(kept.size()); break;
            case 6: found += int(p.raycast(feet, Vec3::down(), 1, ground).has_value()); break;
        }
    }
    benchmark::DoNotOptimize(found);
    state.counters["allocs_per_query"] = double(bench::allocations() - before) / double(state.iterations());
    state.SetLabel(labels[state.range(0)]);
}
BENCHMARK(BM_Query)->DenseRange(0, 6)->Unit(benchmark::kNanosecond);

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

namespace {

// A small drawn model on each unit: a body part and two limbs below it.
void addModels(World& world) {
    for (SceneObject* u : std::vector<SceneObject*>(world.roots())) {
        if (u->name() != "Unit") continue;
        SceneObject* torso = world.create("Torso", u);
        torso->setLocalPosition({0, 1, 0});
        torso->add<MeshRenderer>();
        for (float side : {-0.2f, 0.2f}) {
            SceneObject* leg = world.create("Leg", torso);
            leg->setLocalPosition({side, -0.5f, 0});
            leg->add<MeshRenderer>();
        }
    }
    world.create("Camera")->add<Camera>()->object().setPosition({0, 5, -40});
}

void setInterpolation(World& world, bool on) {
    for (SceneObject* u : world.roots())
        if (auto* body = u->get<PhysicsBody>()) body->interpolate = on;
}

// Frames at 60 Hz over steps at 50 Hz, 500 units walking, drawn between their steps
// or not (second argument); with the third, each unit has a small model that the
// headless renderer gathers every frame.
void BM_UnitsFramesDrawnBetweenSteps(benchmark::State& state) {
    World world;
    world.time().fixedDeltaTime = 0.02f;
    const bool interpolate = state.range(1) != 0, drawn = state.range(2) != 0;
    makeUnits(world, int(state.range(0)), Probes::Checks);
    setInterpolation(world, interpolate);
    if (drawn) addModels(world);
    world.runFrames(60, 1.0f / 60);
    uint64_t before = bench::allocations();
    for (auto _ : state) world.frame(1.0f / 60);
    state.counters["allocs_per_frame"] = double(bench::allocations() - before) / double(state.iterations());
    state.SetLabel(std::string(interpolate ? "drawn between steps" : "drawn at steps") + (drawn ? ", rendered" : ""));
}
BENCHMARK(BM_UnitsFramesDrawnBetweenSteps)->ArgsProduct({{500}, {0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);

// The frame alone, without steps (paused after walking), so that what drawing 500
// moving bodies between their steps adds stands out from the steps. Third argument:
// 0 upright units, 1 turning ones (the rotation is interpolated too), 2 upright ones
// with models the headless renderer gathers.
void BM_UnitsPausedFrame(benchmark::State& state) {
    World world;
    world.time().fixedDeltaTime = 0.02f;
    const bool interpolate = state.range(1) != 0;
    const int mode = int(state.range(2));
    makeUnits(world, int(state.range(0)), Probes::None);
    setInterpolation(world, interpolate);
    for (SceneObject* u : world.roots())
        if (auto* body = u->get<PhysicsBody>(); body && mode == 1) {
            body->setFreezeRotation(true, false, true);
            body->setAngularVelocity({0, 2, 0});
        }
    if (mode == 2) addModels(world);
    world.runFrames(61, 1.0f / 60);
    world.time().timeScale = 0;
    uint64_t before = bench::allocations();
    for (auto _ : state) world.frame(1.0f / 60);
    state.counters["allocs_per_frame"] = double(bench::allocations() - before) / double(state.iterations());
    const char* modes[] = {"", ", turning", ", rendered"};
    state.SetLabel(std::string(interpolate ? "drawn between steps" : "drawn at steps") + modes[mode]);
}
BENCHMARK(BM_UnitsPausedFrame)->ArgsProduct({{500}, {0, 1}, {0, 1, 2}})->Unit(benchmark::kMicrosecond);

}  // namespace

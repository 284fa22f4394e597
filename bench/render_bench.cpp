/*
 * Times whole frames in three fixed scenes, each built in its own world. The first draws through a
 * real window and swaps it, so presenting is part of the figure. The other two attach no window
 * and time just the frame call. All three run untimed frames before the loop so that the scene has
 * settled, then read the renderer's stats once after it and publish them as counters. Scene sizes
 * and counts are constants, so results can be compared between runs.
 */
#include <benchmark/benchmark.h>

#include "engine/core/world.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"

#include "allocation_count.h"

namespace {

using namespace sb;

// A level-sized scene: 300 lit meshes along a strip, five effects holding 100 particles
// each, one shadowing sun, at 1280x720. Arg: the quality preset.
void BM_RenderFrame300Meshes500Particles(benchmark::State& state) {
    World world;
    WindowSettings ws;
    // With vsync on, the swap in the timed loop would wait for the display, and the result would
    // show the refresh interval instead of the work.
    ws.vsync = false;
    std::string error;
    auto window = Window::open(ws, error);
    // A null window short-circuits the test, so attach is not called on it. SkipWithError only
    // marks the run as skipped, hence the explicit return.
    if (!window || !window->attach(world, error)) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    Renderer& renderer = Renderer::of(world);
    renderer.setQuality(int(state.range(0)));
    SceneObject* cam = world.create("Camera");
    cam->setTag("MainCamera");
    cam->setPosition({0, 4, -14});
    cam->lookAt({0, 1, 0});
    cam->add<Camera>();
    SceneObject* sun = world.create("Sun");
    sun->setRotation(Quat::euler(50, -30, 0));
    sun->add<Light>();
    const PrimitiveType kinds[] = {PrimitiveType::Box, PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder};
    for (int i = 0; i < 300; ++i) {
        SceneObject* o = world.create("Prop");
        // Thirty columns, three heights, then depth: prop 299 is in column 29 (x = 14), height 299
        // / 30 % 3 = 0 and depth row 299 / 90 = 3 (z = 6).
        o->setPosition({float(i % 30) - 15, float(i / 30 % 3) * 1.2f, float(i / 90) * 2.0f});
        auto* r = o->add<MeshRenderer>();
        r->mesh = kinds[i % 4];
        r->material().color = {0.3f + 0.02f * float(i % 30), 0.5f, 0.7f, 1};
    }
    SceneObject* floor = world.create("Floor");
    floor->setLocalScale({4, 1, 2});
    floor->setPosition({0, -0.6f, 3});
    floor->add<MeshRenderer>()->mesh = PrimitiveType::Plane;
    for (int i = 0; i < 5; ++i) {
        SceneObject* o = world.create("Effect");
        o->setPosition({float(i) * 4 - 8, 1, -1});
        o->setRotation(Quat::lookRotation({0, 1, 0}));
        auto* ps = o->add<ParticleSystem>();
        ps->looping = true;
        // Without bursts the emission rate alone feeds the effect: 100 a second over 1.5 s would
        // keep 150 alive, so maxParticles is what holds it at 100.
        ps->bursts.clear();
        ps->emissionRate = 100;
        ps->startLifetime = 1.5f;  // more than enough to keep 100 out
        ps->maxParticles = 100;
        ps->gravityModifier = 0.3f;
    }
    renderer.setQuality(2);  // fill the effects at full amount, then switch
    world.runFrames(120);
    renderer.setQuality(int(state.range(0)));
    for (auto _ : state) {
        world.frame(1.0f / 60);
        window->swap();
    }
    const RenderStats& s = renderer.stats();
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["shadowDrawCalls"] = s.shadowDrawCalls;
    state.counters["meshes"] = s.meshes;
    state.counters["particles"] = s.particles;
    state.counters["triangles"] = double(s.triangles);
    state.SetLabel(qualityPresets()[size_t(state.range(0))].name);
    // Detached while both are still alive. Locals go in reverse order, so the window is destroyed
    // before the world.
    window->detach();
}
// The argument also indexes qualityPresets() for the label, so it must stay within that list.
BENCHMARK(BM_RenderFrame300Meshes500Particles)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The engine's own share of a frame: gathering 300 renderers and 500 particles for a
// backend that draws nothing.
void BM_RenderGatherHeadless300Meshes500Particles(benchmark::State& state) {
    World world;
    Renderer& renderer = Renderer::of(world);
    renderer.setQuality(2);
    world.create("Camera")->add<Camera>();
    world.create("Sun")->add<Light>();
    for (int i = 0; i < 300; ++i) {
        SceneObject* o = world.create("Prop");
        o->setPosition({float(i % 30), 0, float(i / 30)});
        o->add<MeshRenderer>();
    }
    for (int i = 0; i < 5; ++i) {
        auto* ps = world.create("Effect")->add<ParticleSystem>();
        ps->looping = true;
        ps->bursts.clear();
        ps->emissionRate = 100;
        ps->startLifetime = 1.5f;
        ps->maxParticles = 100;
    }
    world.runFrames(120);
    for (auto _ : state) world.frame(1.0f / 60);
    state.counters["drawCalls"] = renderer.stats().drawCalls;
    state.counters["particles"] = renderer.stats().particles;
}
BENCHMARK(BM_RenderGatherHeadless300Meshes500Particles)->Unit(benchmark::kMicrosecond);

// Gathering N characters for a backend that draws nothing: each a root with a tree of
// eleven nodes holding 35 parts (16 boxes, 10 spheres, 9 capsules in 9 materials), as the
// shipped enemies are, in rows in front of a camera that sees about a third of them.
// The renderer's whole share of a headless frame; it should grow linearly with N.
void BM_RenderGatherCharacters(benchmark::State& state) {
    World world;
    Renderer& renderer = Renderer::of(world);
    SceneObject* cam = world.create("Camera");
    cam->setPosition({0, 1.5f, -12});
    cam->add<Camera>();
    std::vector<std::shared_ptr<Material>> materials;
    // The parts share these nine through sharedMaterial, so the number of materials stays at nine
    // however many characters there are.
    for (int i = 0; i < 9; ++i) {
        materials.push_back(std::make_shared<Material>());
        materials.back()->color = {0.1f * float(i), 0.5f, 0.8f, 1};
    }
    const int n = int(state.range(0));
    for (int c = 0; c < n; ++c) {
        SceneObject* root = world.create("Character");
        root->setPosition({float(c % 25) * 1.5f - 18, 0, float(c / 25) * 1.5f});
        SceneObject* nodes[11];
        for (int k = 0; k < 11; ++k) {
            // Parents are laid out as in a binary heap: node 0 hangs below the root, 1 and 2 below
            // 0, 3 and 4 below 1, and so on to 9 and 10 below 4.
            nodes[k] = world.create("Node", k == 0 ? root : nodes[(k - 1) / 2]);
            nodes[k]->setLocalPosition({0.1f * float(k % 3), 0.15f, 0});
            nodes[k]->setLocalRotation(Quat::euler(float(k) * 7, 0, 0));
        }
        for (int p = 0; p < 35; ++p) {
            // 35 parts over 11 nodes: nodes 0 and 1 carry four parts, the others three.
            SceneObject* part = world.create("Part", nodes[p % 11]);
            part->setLocalScale({0.15f, 0.3f, 0.15f});
            auto* r = part->add<MeshRenderer>();
            r->mesh = p < 16 ? PrimitiveType::Box : p < 26 ? PrimitiveType::Sphere : PrimitiveType::Capsule;
            r->sharedMaterial = materials[size_t(p % 9)];
        }
    }
    world.runFrames(3);
    // Read after the untimed frames, so building the scene and the first frames do not count
    // towards allocs_per_frame.
    uint64_t before = bench::allocations();
    for (auto _ : state) world.frame(1.0f / 60);
    state.counters["allocs_per_frame"] = double(bench::allocations() - before) / double(state.iterations());
    state.counters["drawn"] = renderer.stats().meshes;
    state.counters["culled"] = renderer.stats().culled;
    state.counters["meshDraws"] = renderer.stats().meshDraws;
    state.counters["triangles"] = double(renderer.stats().triangles);
    // Gives Complexity(oN) the N of this run; the linear fit is made across the 50, 200 and 500
    // runs.
    state.SetComplexityN(n);
}
BENCHMARK(BM_RenderGatherCharacters)->Arg(50)->Arg(200)->Arg(500)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

}  // namespace

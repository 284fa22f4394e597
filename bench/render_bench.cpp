#include <benchmark/benchmark.h>

#include "engine/core/world.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"

namespace {

using namespace sb;

// A level-sized scene: 300 lit meshes along a strip, five effects holding 100 particles
// each, one shadowing sun, at 1280x720. Arg: the quality preset.
void BM_RenderFrame300Meshes500Particles(benchmark::State& state) {
    World world;
    WindowSettings ws;
    ws.vsync = false;
    std::string error;
    auto window = Window::open(ws, error);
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
    window->detach();
}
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

}  // namespace

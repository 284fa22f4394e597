/*
 * Times a crowd's blob shadows as their bones bob, and reports heap allocations per frame. The
 * scene is built once; each timed iteration then moves every hip and runs one world frame, in
 * which the shadows follow. The hips stand over one long floor, on the same layer as the boxes
 * that the ground mask selects.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "allocation_count.h"
#include "engine/core/layers.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/units/simple_blob_shadow.h"

namespace {

// One frame of a crowd's blob shadows: each a ray down from a bobbing hip to a street
// floor with scenery boxes, then placed, scaled and turned. Headless, so no drawing.
void BM_BlobShadows(benchmark::State& state) {
    const int units = int(state.range(0));
    sb::World world;
    sb::SceneObject* floor = world.create("Floor");
    floor->setLayer("Environment");
    floor->setPosition({0, -0.5f, 0});
    // One unit high and centred at y = -0.5, so its top lies at y = 0.
    floor->add<sb::BoxCollider>()->size = {400, 1, 10};
    for (int i = 0; i < 64; ++i) {
        sb::SceneObject* box = world.create("Scenery");
        box->setLayer("Environment");
        // A row from x = -190 to 188 at z = 4, apart from the hips' rows.
        box->setPosition({float(i) * 6 - 190, 0.5f, 4});
        box->add<sb::BoxCollider>();
    }
    std::vector<sb::SceneObject*> hips;
    {
        sb::World::BuildScope build(world);
        for (int i = 0; i < units; ++i) {
            sb::SceneObject* bone = world.create("Hips");
            // Rows of 100, 3.5 apart: unit 150 stands at x = 0, z = -1.
            bone->setPosition({float(i % 100) * 3.5f - 175, 0.95f, float(i / 100) - 2});
            hips.push_back(bone);
            auto* shadow = world.create("BlobShadow")->add<SimpleBlobShadow>();
            world.create("Blob", &shadow->object())->add<sb::MeshRenderer>()->mesh = sb::PrimitiveType::Quad;
            shadow->FollowBone = bone;
            shadow->GroundLayerMask = sb::Layers::mask({"Environment"});
        }
    }
    // Run before the count is read, so first-frame setup stays out of the allocation figure.
    world.runFrames(3, 1 / 60.0f);
    long frame = 0;
    uint64_t before = bench::allocations();
    for (auto _ : state) {
        // Swings between 0.65 and 1.25, so the hips stay above the floor.
        const float y = 0.95f + 0.3f * std::sin(float(frame++) * 0.1f);
        for (sb::SceneObject* h : hips) h->setLocalPosition({h->localPosition().x, y, h->localPosition().z});
        world.frame(1 / 60.0f);
    }
    state.counters["allocs_per_frame"] = double(bench::allocations() - before) / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * units);
}
BENCHMARK(BM_BlobShadows)->Arg(6)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

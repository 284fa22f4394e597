#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"

using namespace sb;

namespace {

// The triangles the renderer draws for one part of `scale` at `depth` ahead of the camera.
size_t drawnTriangles(PrimitiveType type, float depth, float scale = 1, int quality = kDefaultQuality) {
    World w;
    Renderer::of(w).setQuality(quality);
    w.create("Camera")->add<Camera>();
    SceneObject* o = w.create("Part");
    o->setPosition({0, 0, depth});
    o->setLocalScale({scale, scale, scale});
    o->add<MeshRenderer>()->mesh = type;
    const RenderFrame& f = Renderer::of(w).buildFrame();
    EXPECT_EQ(f.opaque.size(), 1u);
    return f.opaque.empty() ? 0 : f.opaque[0].mesh->triangleCount();
}

TEST(MeshDetail, RoundPartsGetCoarserOnlyAsTheyShrinkOnScreen) {
    for (PrimitiveType type : {PrimitiveType::Sphere, PrimitiveType::Capsule}) {
        const size_t full = Mesh::build(type)->triangleCount();
        const Mesh* coarsest = Mesh::primitive(type).get();
        while (coarsest->coarser) coarsest = coarsest->coarser.get();
        // Close up a part looks as it always did; far off it takes the fewest triangles.
        EXPECT_EQ(drawnTriangles(type, 1), full);
        EXPECT_EQ(drawnTriangles(type, 500), coarsest->triangleCount());
        size_t last = full;
        int levels = 1;
        for (float depth = 1; depth < 500; depth *= 1.25f) {
            size_t n = drawnTriangles(type, depth);
            EXPECT_LE(n, last) << "at depth " << depth;
            levels += n < last ? 1 : 0;
            last = n;
        }
        EXPECT_GE(levels, 3);
        // Size on screen is what counts: four times as big, four times as far.
        for (float depth : {12.0f, 30.0f, 70.0f})
            EXPECT_EQ(drawnTriangles(type, depth * 4, 4), drawnTriangles(type, depth)) << "at depth " << depth;
    }
    // Flat-faced primitives have one detail only.
    EXPECT_EQ(drawnTriangles(PrimitiveType::Box, 500), 12u);
}

TEST(MeshDetail, APresetThatAllowsMoreStrayTakesCoarserCopiesInProportion) {
    // A part seen at `depth` under one preset gets the copy it would get under another at
    // the depth where its outline's stray in that preset's pixels is the same share of
    // that preset's tolerance.
    const auto presets = qualityPresets();
    auto strayScale = [&](size_t q) { return presets[q].renderScale / presets[q].detailTolerancePixels; };
    for (PrimitiveType type : {PrimitiveType::Sphere, PrimitiveType::Capsule})
        for (size_t q = 0; q + 1 < presets.size(); ++q) {
            const size_t top = presets.size() - 1;
            const float factor = strayScale(top) / strayScale(q);
            ASSERT_GT(factor, 1.0f) << presets[q].name << " allows no more than " << presets[top].name;
            bool coarser = false;
            for (float depth = 2; depth * factor < 250; depth *= 1.1f) {
                const size_t here = drawnTriangles(type, depth, 1, int(q));
                EXPECT_EQ(here, drawnTriangles(type, depth * factor, 1, int(top)))
                    << presets[q].name << " at depth " << depth;
                coarser |= here < drawnTriangles(type, depth, 1, int(top));
            }
            EXPECT_TRUE(coarser) << presets[q].name << " never draws fewer triangles than " << presets[top].name;
        }
}

// How far a point lies inside the round surface of radius 0.5: round the origin for the
// sphere, round the axis from y -0.5 to 0.5 for the capsule.
float depthInside(Vec3 p, bool capsule) {
    Vec3 core = capsule ? Vec3{0, std::clamp(p.y, -0.5f, 0.5f), 0} : Vec3{};
    return 0.5f - (p - core).length();
}

TEST(MeshDetail, EachCoarserCopyStraysLessThanTheToleranceWhereItIsChosen) {
    for (PrimitiveType type : {PrimitiveType::Sphere, PrimitiveType::Capsule}) {
        const bool capsule = type == PrimitiveType::Capsule;
        int copies = 0;
        for (const Mesh* m = Mesh::primitive(type).get(); m->coarser; m = m->coarser.get(), ++copies) {
            const Mesh& c = *m->coarser;
            // Chosen below this radius on screen, so a unit of depth is at most this many pixels.
            const float pixelsPerUnit = m->coarserBelowPixels / m->roundRadius;
            float worst = 0;
            for (size_t t = 0; t + 2 < c.indices.size(); t += 3) {
                Vec3 a = c.positions[c.indices[t]], b = c.positions[c.indices[t + 1]], d = c.positions[c.indices[t + 2]];
                for (int i = 0; i <= 8; ++i)
                    for (int j = 0; i + j <= 8; ++j) {
                        Vec3 p = a + (b - a) * (float(i) / 8) + (d - a) * (float(j) / 8);
                        worst = std::max(worst, depthInside(p, capsule));
                    }
            }
            EXPECT_LT(worst * pixelsPerUnit, kDetailTolerancePixels) << (capsule ? "capsule" : "sphere") << " copy " << copies;
            EXPECT_LT(c.triangleCount(), m->triangleCount());
            EXPECT_LT(c.coarserBelowPixels, m->coarserBelowPixels);
        }
        EXPECT_GE(copies, 2);
    }
}

}  // namespace

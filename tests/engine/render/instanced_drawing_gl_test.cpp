/*
 * Draws one scene twice, with batching on and then off, and compares the two pictures pixel by
 * pixel. The renderer's draw counts show that the two frames really took different paths, without
 * which equal pictures would prove nothing. The suite runs once for desktop GL and once for ES 3,
 * and a run is skipped where its context can't be opened.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/render/light.h"
#include "gl_scene.h"

using namespace sb;
using test::GlScene;

namespace {

class InstancedGl : public testing::TestWithParam<bool> {};

// A crowd of shapes in shared and own materials (tinted, textured, unlit, transparent),
// some overlapping, lit by a sun: drawn in batches it must come out as drawn one by one.
TEST_P(InstancedGl, BatchesDrawTheSamePictureAsOneDrawPerItem) {
    GlScene s(GetParam());
    OPEN_GL_OR_SKIP(s, 240, 160);
    Camera* cam = s.camera({0, 3, -9}, {0.1f, 0.1f, 0.15f, 1});
    cam->object().lookAt({0, 0, 0});
    SceneObject* sun = s.world.create("Sun");
    sun->add<Light>()->shadows = false;
    sun->setRotation(Quat::euler(50, -30, 0));
    auto shared = std::make_shared<Material>();
    shared->color = {0.8f, 0.6f, 0.4f, 1};
    auto glass = std::make_shared<Material>();
    glass->blend = BlendMode::Transparent;
    glass->color = {0.2f, 0.5f, 1, 0.5f};
    Picture checks(2, 2, PixelFormat::RGBA8);
    checks.pixels() = {255, 255, 255, 255, 40, 40, 40, 255, 40, 40, 40, 255, 255, 255, 255, 255};
    auto textured = std::make_shared<Material>();
    textured->mainTexture = Texture::fromPicture(checks);
    const PrimitiveType kinds[] = {PrimitiveType::Box, PrimitiveType::Sphere, PrimitiveType::Capsule};
    for (int i = 0; i < 36; ++i) {
        SceneObject* o = s.world.create("Part");
        // Nine columns a unit apart and four rows 0.6 apart, so item 35 lands at (4, 0.8, 2.1).
        // The rows lie closer than the 0.9 height scale, which brings about the overlaps.
        o->setPosition({float(i % 9) - 4, float(i / 9) * 0.6f - 1, float(i % 4) * 0.7f});
        o->setRotation(Quat::euler(float(i) * 17, float(i) * 29, 0));
        o->setLocalScale({0.8f + 0.1f * float(i % 3), 0.9f, 0.7f});
        auto* r = o->add<MeshRenderer>();
        r->mesh = kinds[i % 3];
        // The first match wins: item 34 fits both tests and is textured. That gives 7 textured, 4
        // glass (6, 13, 20 and 27) and 25 shared.
        r->sharedMaterial = i % 5 == 4 ? textured : i % 7 == 6 ? glass : shared;
        if (i % 4 == 1) r->material().color = {0.2f + 0.02f * float(i), 0.9f, 0.3f, 1};  // an own tint
        if (i % 11 == 3) r->material().lit = false;
    }
    Picture batched = s.frame();
    const RenderStats& st = s.renderer().stats();
    // These counts belong to the batched frame, so they are checked before the second one is
    // drawn.
    ASSERT_EQ(st.meshes, 36);
    EXPECT_LT(st.meshDraws, 20);  // the opaque ones in a handful of batches
    s.renderer().setBatching(false);
    Picture single = s.frame();
    EXPECT_GE(s.renderer().stats().meshDraws, 31);

    int differ = 0;
    std::set<uint32_t> colours;
    for (int y = 0; y < batched.height(); ++y)
        for (int x = 0; x < batched.width(); ++x) {
            const uint8_t* a = &batched.pixels()[size_t(y * batched.width() + x) * 4];
            const uint8_t* b = &single.pixels()[size_t(y * single.width() + x) * 4];
            // Alpha is not compared; a pixel counts once however many of its colour channels
            // differ.
            differ += a[0] != b[0] || a[1] != b[1] || a[2] != b[2];
            colours.insert(uint32_t(a[0]) << 16 | uint32_t(a[1]) << 8 | a[2]);
        }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(colours.size(), 200u);  // a lit, varied picture, not a blank one
}

INSTANTIATE_TEST_SUITE_P(RenderApi, InstancedGl, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& i) { return i.param ? "Es3" : "Desktop"; });

}  // namespace

/*
 * Draws small scenes through the real renderer and compares single pixels of the resulting
 * pictures with the colours the scene should give. Each test opens a GlScene first, skipping where
 * GL is not to be had, then places a camera and shapes, takes a frame and often changes one thing
 * and takes another. Pictures are 160x120 at scale 1, so the pixel positions written in the tests
 * hold for that size only.
 */
#include <gtest/gtest.h>

#include "support/temp_path.h"

#include <cstdio>
#include <filesystem>

#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "gl_scene.h"

using namespace sb;
using test::GlScene;
using test::near;
using test::rgb;

namespace {

// Pure colours tell the shapes apart by channel, and the clear colour differs from each of them,
// so a missing shape cannot pass for a drawn one.
const Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kClear{0.1f, 0.2f, 0.3f, 1};

// Desktop GL and ES 3.0, the phones' feature set.
class RenderGl : public testing::TestWithParam<bool> {};

TEST_P(RenderGl, ObjectsShowWhereTheCameraLooksWithRightOnScreenRight) {
    GlScene s(GetParam());
    OPEN_GL_OR_SKIP(s);
    s.camera({0, 0, -5}, kClear);
    s.shape(PrimitiveType::Box, {1.5f, 0, 0}, kRed);   // local +x of a camera facing +z
    s.shape(PrimitiveType::Sphere, {-1.5f, 0, 0}, kBlue);
    Picture img = s.frame();
    ASSERT_EQ(img.width(), 160);
    ASSERT_EQ(img.height(), 120);
    int cy = 60;
    EXPECT_TRUE(near(pixelAt(img, 80 + 30, cy), kRed)) << rgb(pixelAt(img, 110, cy));
    EXPECT_TRUE(near(pixelAt(img, 80 - 30, cy), kBlue)) << rgb(pixelAt(img, 50, cy));
    EXPECT_TRUE(near(pixelAt(img, 80, cy), kClear)) << rgb(pixelAt(img, 80, cy));
    EXPECT_TRUE(near(pixelAt(img, 2, 2), kClear)) << rgb(pixelAt(img, 2, 2));
    // One for the box and one for the sphere.
    EXPECT_EQ(s.renderer().stats().meshes, 2);

    // Turned round, the camera sees neither.
    Camera::main(s.world)->object().setRotation(Quat::euler(0, 180, 0));
    Picture back = s.frame();
    EXPECT_TRUE(near(pixelAt(back, 110, cy), kClear)) << rgb(pixelAt(back, 110, cy));
    EXPECT_TRUE(near(pixelAt(back, 50, cy), kClear)) << rgb(pixelAt(back, 50, cy));
}

TEST_P(RenderGl, SwitchedOffRenderersAreNotDrawn) {
    GlScene s(GetParam());
    OPEN_GL_OR_SKIP(s);
    s.camera({0, 0, -5}, kClear);
    // The same box is switched off and on again. The second frame proves it stood in view, so the
    // empty first frame is due to the switch alone.
    MeshRenderer* box = s.shape(PrimitiveType::Box, {0, 0, 0}, kRed);
    box->setEnabled(false);
    Picture off = s.frame();
    EXPECT_TRUE(near(pixelAt(off, 80, 60), kClear)) << rgb(pixelAt(off, 80, 60));
    box->setEnabled(true);
    Picture on = s.frame();
    EXPECT_TRUE(near(pixelAt(on, 80, 60), kRed)) << rgb(pixelAt(on, 80, 60));
}

TEST_P(RenderGl, CaptureIsAMultipleOfTheWindowAndSavesAPng) {
    GlScene s(GetParam());
    OPEN_GL_OR_SKIP(s);
    s.camera({0, 0, -5}, kClear);
    s.shape(PrimitiveType::Box, {0, 0, 0}, kRed);
    // Twice 160x120 is 320x240, which moves the centre pixel from (80, 60) to (160, 120).
    Picture big = s.frame(2);
    ASSERT_EQ(big.width(), 320);
    ASSERT_EQ(big.height(), 240);
    EXPECT_TRUE(near(pixelAt(big, 160, 120), kRed));

    auto path = test::tempPath("render_gl_capture", ".png");
    std::remove(path.c_str());
    // The request names only the path and scale; the file is looked for after the next world
    // frame, so the two calls must stay in this order.
    s.renderer().requestScreenshot(path, 2);
    s.world.frame(1.0f / 60);
    std::string err;
    auto loaded = loadPictureFile(path, err);
    ASSERT_TRUE(loaded) << err;
    const Picture& back = *loaded;
    EXPECT_EQ(back.width(), 320);
    EXPECT_EQ(back.height(), 240);
    EXPECT_TRUE(near(pixelAt(back, 160, 120), kRed)) << rgb(pixelAt(back, 160, 120));
    std::remove(path.c_str());
}

TEST_P(RenderGl, AmbientGradientLightsBySurfaceDirectionAndChangesAtRunTime) {
    GlScene s(GetParam());
    OPEN_GL_OR_SKIP(s);
    // Looking down at a box from above and in front: its top faces the sky, its front the horizon.
    Camera* cam = s.camera({0, 3, -3}, kClear);
    cam->object().lookAt({0, 0, 0});
    // Scaled by 2, the box reaches from -1 to 1 on each axis: its top lies at y = 1 and its front
    // at z = -1, where the two sample points below are taken. The last argument of shape() is
    // given where a test reads light or shadow and left out where it expects the plain colour.
    s.shape(PrimitiveType::Box, {0, 0, 0}, Color::white(), true)->object().setLocalScale({2, 2, 2});
    const Color sky{0, 0.8f, 0, 1}, equator{0.6f, 0, 0, 1}, ground{0, 0, 1, 1};
    s.renderer().setAmbient(sky, equator, ground);
    Picture img = s.frame();
    // Projected for a 160x120 picture, so x and y can be used directly as pixel positions.
    Vec3 top = cam->worldToScreenPoint({0, 1, -0.3f}, 160, 120);
    Vec3 front = cam->worldToScreenPoint({0, -0.3f, -1}, 160, 120);
    EXPECT_TRUE(near(pixelAt(img, int(top.x), int(top.y)), sky, 0.03f)) << rgb(pixelAt(img, int(top.x), int(top.y)));
    EXPECT_TRUE(near(pixelAt(img, int(front.x), int(front.y)), equator, 0.03f)) << rgb(pixelAt(img, int(front.x), int(front.y)));

    // Only the sky colour changes. The top must follow it in the next frame without the scene
    // being built again.
    s.renderer().setAmbient({1, 1, 0, 1}, equator, ground);
    Picture after = s.frame();
    EXPECT_TRUE(near(pixelAt(after, int(top.x), int(top.y)), {1, 1, 0, 1}, 0.03f));
}

TEST_P(RenderGl, DirectionalLightBrightensFacesTurnedToIt) {
    GlScene s(GetParam());
    OPEN_GL_OR_SKIP(s);
    s.camera({0, 0, -5}, kClear);
    s.shape(PrimitiveType::Box, {0, 0, 0}, Color::white(), true);
    // With the same ambient from all directions and a white box, the pixel's red is the light
    // level itself: 0.1 before the sun exists.
    s.renderer().setAmbient({0.1f, 0.1f, 0.1f, 1}, {0.1f, 0.1f, 0.1f, 1}, {0.1f, 0.1f, 0.1f, 1});
    Picture dark = s.frame();
    SceneObject* sun = s.world.create("Sun");
    auto* light = sun->add<Light>();
    light->color = Color::white();
    // A light shines along its object's forward direction, so +z travels from the camera's side
    // onto the front face.
    sun->setRotation(Quat::lookRotation({0, 0, 1}));  // shining at the face the camera sees
    Picture lit = s.frame();
    EXPECT_NEAR(pixelAt(dark, 80, 60).r, 0.1f, 0.02f);
    EXPECT_GT(pixelAt(lit, 80, 60).r, 0.9f) << rgb(pixelAt(lit, 80, 60));
    sun->setRotation(Quat::lookRotation({0, 0, -1}));  // from behind: no light on the front face
    EXPECT_NEAR(pixelAt(s.frame(), 80, 60).r, 0.1f, 0.02f);
}

TEST_P(RenderGl, ShadowsOnlyOnPresetsThatHaveThem) {
    GlScene s(GetParam());
    OPEN_GL_OR_SKIP(s);
    Camera* cam = s.camera({0, 6, -6}, kClear);
    cam->object().lookAt({0, 0, 0});
    s.shape(PrimitiveType::Plane, {0, 0, 0}, Color::white(), true);
    s.shape(PrimitiveType::Box, {0, 1.5f, 0}, Color::white(), true);
    SceneObject* sun = s.world.create("Sun");
    sun->add<Light>()->color = Color::white();
    // The small z keeps the direction from being exactly parallel to the vertical, where a look
    // rotation has no definite roll.
    sun->setRotation(Quat::lookRotation({0, -1, 0.001f}));
    s.renderer().setAmbient({0.2f, 0.2f, 0.2f, 1}, {0.2f, 0.2f, 0.2f, 1}, {0.2f, 0.2f, 0.2f, 1});
    // The box covers x and z from -0.5 to 0.5 with its underside at y = 1, so this floor point is
    // in its shadow. The camera still sees it: the line of sight comes down through y = 1 at about
    // z = -1.17, in front of the box.
    Vec3 under = cam->worldToScreenPoint({0, 0, -0.2f}, 160, 120);
    Vec3 away = cam->worldToScreenPoint({3, 0, -1}, 160, 120);
    struct Case { int preset; bool shadowed; };
    for (Case c : {Case{0, false}, Case{1, true}, Case{2, true}}) {
        // The same open scene goes from preset to preset, so each change has to show in the very
        // next frame.
        s.renderer().setQuality(c.preset);
        Picture img = s.frame();
        float u = pixelAt(img, int(under.x), int(under.y)).r, a = pixelAt(img, int(away.x), int(away.y)).r;
        // Both points lie on the same white floor, so without shadows they match. The ambient of
        // 0.2 keeps a shadowed point above black, hence a difference is tested and not a fixed
        // value.
        if (c.shadowed) EXPECT_LT(u, a - 0.3f) << "preset " << c.preset << ": " << u << " vs " << a;
        else EXPECT_NEAR(u, a, 0.02f) << "preset " << c.preset;
    }
}

TEST_P(RenderGl, MainTextureOffsetScrollsTheTexture) {
    GlScene s(GetParam());
    OPEN_GL_OR_SKIP(s);
    s.camera({0, 0, -1}, kClear);
    // One red texel beside one blue one. With smoothing off below, each half of the quad is a flat
    // colour and not a fade between the two.
    Picture two(2, 1, PixelFormat::RGBA8);
    two.pixels() = {255, 0, 0, 255, 0, 0, 255, 255};
    auto tex = Texture::fromPicture(two);
    tex->smooth = false;
    MeshRenderer* quad = s.shape(PrimitiveType::Quad, {0, 0, 0}, Color::white());
    quad->object().setLocalScale({4, 4, 1});
    quad->material().mainTexture = tex;
    Picture before = s.frame();
    EXPECT_TRUE(near(pixelAt(before, 40, 60), kRed)) << rgb(pixelAt(before, 40, 60));
    EXPECT_TRUE(near(pixelAt(before, 120, 60), kBlue)) << rgb(pixelAt(before, 120, 60));
    // Half the texture's width is one texel here. A point on the left at u = 0.3 now reads 0.8,
    // which is blue, and one on the right at 0.7 reads 1.2, which wraps to 0.2, red.
    quad->material().setTextureOffset("_MainTex", {0.5f, 0});
    Picture after = s.frame();
    EXPECT_TRUE(near(pixelAt(after, 40, 60), kBlue)) << rgb(pixelAt(after, 40, 60));
    EXPECT_TRUE(near(pixelAt(after, 120, 60), kRed)) << rgb(pixelAt(after, 120, 60));
}

TEST_P(RenderGl, VertexColoursAndTransparentQuadsBlend) {
    GlScene s(GetParam());
    OPEN_GL_OR_SKIP(s);
    s.camera({0, 0, -1}, Color::white());
    auto mesh = Mesh::build(PrimitiveType::Quad);
    // Coloured before it is handed over, since the renderer takes the mesh as const and the local
    // pointer is given up by the move.
    mesh->setColor({0, 1, 0, 1});
    MeshRenderer* coloured = s.shape(PrimitiveType::Quad, {-0.5f, 0, 0}, Color::white());
    coloured->setCustomMesh(std::shared_ptr<const Mesh>(std::move(mesh)));
    coloured->material().vertexColors = true;
    // Spans x from 0 to 1 while the green quad spans -1 to 0, so only the white background lies
    // behind it. Black at alpha 0.5 over white gives 0 * 0.5 + 1 * 0.5 = 0.5.
    MeshRenderer* shadow = s.shape(PrimitiveType::Quad, {0.5f, 0, -0.1f}, {0, 0, 0, 0.5f});
    shadow->material().blend = BlendMode::Transparent;
    Picture img = s.frame();
    EXPECT_TRUE(near(pixelAt(img, 30, 60), {0, 1, 0, 1})) << rgb(pixelAt(img, 30, 60));
    EXPECT_TRUE(near(pixelAt(img, 130, 60), {0.5f, 0.5f, 0.5f, 1}, 0.03f)) << rgb(pixelAt(img, 130, 60));
}

TEST_P(RenderGl, ParticlesAreDrawnWhileAlive) {
    GlScene s(GetParam());
    OPEN_GL_OR_SKIP(s);
    s.camera({0, 0, -4}, Color::black());
    SceneObject* fx = s.world.create("Hit");
    auto* ps = fx->add<ParticleSystem>();
    // Without speed the particles stay on the emitter, in front of the centre pixel that is read.
    ps->startSpeed = 0;
    ps->startSize = 1.5f;
    ps->startColor = kRed;
    ps->colorOverLifetime = false;
    ps->bursts = {{0, 5}};
    // Presets carry a particle amount that does not fall as the index rises; the highest is used
    // because the count below must be the burst's full 5.
    s.renderer().setQuality(2);
    Picture img = s.frame();
    EXPECT_GT(pixelAt(img, 80, 60).r, 0.5f) << rgb(pixelAt(img, 80, 60));
    EXPECT_EQ(s.renderer().stats().particleSystems, 1);
    EXPECT_EQ(s.renderer().stats().particles, 5);
    // After a second the particles must be gone and the pixel must show the black background
    // again.
    s.world.runSeconds(1.0f);
    EXPECT_TRUE(near(pixelAt(s.frame(), 80, 60), Color::black()));
}

TEST_P(RenderGl, OverlayDrawsSpritesTextAndClips) {
    GlScene s(GetParam());
    OPEN_GL_OR_SKIP(s);
    s.camera({0, 0, -5}, Color::black());
    s.world.frame(1.0f / 60);  // the overlay starts afresh each frame; draw after its start
    Overlay& o = s.renderer().overlay();
    o.drawRect({10, 10, 20, 20}, kRed);
    o.pushClip({100, 0, 10, 120});
    // Reaches from x = 90 to 130, so pixels 95 and 115 lie inside the rectangle but outside the
    // clip, one on either side.
    o.drawRect({90, 50, 40, 10}, kBlue);  // only x 100..110 survives
    o.popClip();
    auto font = Font::defaultFont();
    ASSERT_TRUE(font);
    o.drawText(*font, "Hi", {10, 80}, 24, Color::white());
    Vec2 size = Overlay::measureText(*font, "Hi", 24);
    Picture img;
    std::string err;
    // Captured without another world frame, which would start the overlay afresh and lose what was
    // just drawn.
    ASSERT_TRUE(s.renderer().capture(1, img, err)) << err;
    EXPECT_TRUE(near(pixelAt(img, 20, 20), kRed)) << rgb(pixelAt(img, 20, 20));
    EXPECT_TRUE(near(pixelAt(img, 105, 55), kBlue));
    EXPECT_TRUE(near(pixelAt(img, 95, 55), Color::black())) << rgb(pixelAt(img, 95, 55));
    EXPECT_TRUE(near(pixelAt(img, 115, 55), Color::black())) << rgb(pixelAt(img, 115, 55));
    // Counts bright pixels in and around the measured text box. The scan leaves a margin on each
    // side of it, so glyphs that stray outside the measured size are caught; the red rectangle
    // ends at y = 30, well above.
    int inside = 0, outside = 0;
    for (int y = 70; y < 115; ++y)
        for (int x = 0; x < 60; ++x) {
            bool lit = pixelAt(img, x, y).g > 0.5f;
            // One extra pixel to the right and below allows for a size that is not whole.
            bool in = x >= 10 && x < 10 + size.x + 1 && y >= 80 && y < 80 + size.y + 1;
            (in ? inside : outside) += lit;
        }
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);
}

// A picture stretched over many pixels (the HUD's top shade): its last row must not
// blend in its first, as a wrapping sampler would, drawing a seam along the edge.
TEST_P(RenderGl, OverlayPicturesDoNotWrapAtTheirEdges) {
    GlScene s(GetParam());
    OPEN_GL_OR_SKIP(s);
    s.camera({0, 0, -5}, Color::black());
    s.world.frame(1.0f / 60);
    auto shade = std::make_shared<Texture>();
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 4; ++y)  // white, then black rows below
        for (uint8_t v : {uint8_t(y == 0 ? 255 : 0)}) rgba.insert(rgba.end(), {v, v, v, 255});
    shade->setPixels(1, 4, rgba);
    ASSERT_TRUE(shade->repeat);  // as pictures load, so scrolling materials can wrap
    // Each of the 4 rows covers 25 pixels. Pixel row 99 samples at 99.5 / 25 = 3.98, past the last
    // row's centre at 3.5, so a wrapping smooth sampler would mix in nearly half of the white
    // first row; pixel row 1 would likewise pick up black.
    s.renderer().overlay().drawSprite(shade, {0, 0, 160, 100});
    Picture img;
    std::string err;
    ASSERT_TRUE(s.renderer().capture(1, img, err)) << err;
    EXPECT_TRUE(near(pixelAt(img, 80, 99), Color::black())) << rgb(pixelAt(img, 80, 99));
    EXPECT_TRUE(near(pixelAt(img, 80, 1), Color::white())) << rgb(pixelAt(img, 80, 1));
}

// The parameter goes to GlScene, so each test runs once for desktop GL and once for ES, and the
// name generator puts that into the test's name.
INSTANTIATE_TEST_SUITE_P(RenderApi, RenderGl, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& i) { return i.param ? "Es3" : "Desktop"; });

}  // namespace

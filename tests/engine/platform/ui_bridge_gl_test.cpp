/*
 * Renders one real frame and reads pixels back to see that canvases and overlay meshes come out on
 * screen above the 3D scene. It runs once for each kind of GL context, chosen by the test
 * parameter.
 */
#include <gtest/gtest.h>

#include "../render/gl_scene.h"
#include "engine/platform/ui_bridge.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

using namespace sb;
using test::GlScene;
using test::near;
using test::rgb;

namespace {

// The parameter goes straight to GlScene: false gives the run named "Desktop", true the one named
// "Es3".
class UiBridgeGl : public testing::TestWithParam<bool> {};

TEST_P(UiBridgeGl, CanvasShowsAboveTheSceneAndVertexColoursBlend) {
    GlScene s(GetParam());
    OPEN_GL_OR_SKIP(s);
    const Color clear{0.1f, 0.2f, 0.3f, 1}, red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    s.camera({0, 0, -5}, clear);
    // A green box behind the panel, so a red pixel there can only come from the canvas lying on
    // top.
    s.shape(PrimitiveType::Box, {0, 0, 0}, {0, 1, 0, 1});
    installUiBridge(s.world);
    SceneObject* ui = s.world.create("UI");
    ui->add<ui::Canvas>();
    SceneObject* panel = s.world.create("Panel", ui);
    auto& r = ui::RectTransform::of(*panel);
    r.sizeDelta = {40, 40};  // centred on the 160x120 window, over the box
    panel->add<ui::Image>()->setColor(red);
    // A quad from the game's own overlay calls, red at the top and blue at the bottom.
    s.world.addHook(Phase::Animation, [&] {
        s.renderer().overlay().drawMesh(nullptr,
                                        {{{0, 0}, {0, 0}, red}, {{30, 0}, {1, 0}, red},
                                         {{30, 100}, {1, 1}, blue}, {{0, 100}, {0, 1}, blue}},
                                        {0, 1, 2, 0, 2, 3});
    });
    Picture img = s.frame();
    // The middle of the window is covered by the panel, while (150, 110) lies outside it and must
    // still show the clear colour.
    EXPECT_TRUE(near(pixelAt(img, 80, 60), red)) << rgb(pixelAt(img, 80, 60));
    EXPECT_TRUE(near(pixelAt(img, 150, 110), clear)) << rgb(pixelAt(img, 150, 110));
    // Rows count downwards from the top. At 3 and 97 of 100 the blend is about 97 percent one
    // colour, which clears the limit of 0.9.
    Color top = pixelAt(img, 15, 3), bottom = pixelAt(img, 15, 97);
    EXPECT_GT(top.r, 0.9f) << rgb(top);
    EXPECT_GT(bottom.b, 0.9f) << rgb(bottom);
    // Halfway down, red and blue each stand near 0.5, so both must be clearly present.
    Color middle = pixelAt(img, 15, 50);
    EXPECT_TRUE(middle.r > 0.3f && middle.b > 0.3f) << "blended: " << rgb(middle);
}

INSTANTIATE_TEST_SUITE_P(Contexts, UiBridgeGl, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Es3" : "Desktop"; });

}  // namespace

#include <gtest/gtest.h>

#include "gl_scene.h"

using namespace sb;
using test::GlScene;

namespace {

// Pixels of the picture that are neither the white square nor the black behind it.
int blendedPixels(const Picture& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            float r = pixelAt(img, x, y).r;
            n += r > 0.1f && r < 0.9f;
        }
    return n;
}

class AntiAliasingGl : public testing::TestWithParam<bool> {};

// A white square turned 30 degrees on black: its slanted edges blend into the black on
// High only; Medium draws them in steps of whole pixels.
TEST_P(AntiAliasingGl, HighSmoothsSlantedEdgesAndMediumDoesNot) {
    GlScene s(GetParam());
    OPEN_GL_OR_SKIP(s);
    s.camera({0, 0, -5}, Color::black());
    SceneObject& square = s.shape(PrimitiveType::Quad, {0, 0, 0}, Color::white())->object();
    square.setRotation(Quat::euler(0, 0, 30));
    square.setLocalScale({3, 3, 1});
    struct Case { int preset; bool smooth; };
    for (Case c : {Case{1, false}, Case{2, true}}) {
        s.renderer().setQuality(c.preset);
        for (int scale : {1, 2}) {
            int blended = blendedPixels(s.frame(scale));
            // The square's edges run about 4 x 60 pixels at scale 1.
            if (c.smooth) EXPECT_GT(blended, 100 * scale) << "preset " << c.preset << " at scale " << scale;
            else EXPECT_EQ(blended, 0) << "preset " << c.preset << " at scale " << scale;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(RenderApi, AntiAliasingGl, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& i) { return i.param ? "Es3" : "Desktop"; });

}  // namespace

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/render/light.h"
#include "gl_scene.h"

using namespace sb;
using test::GlScene;

namespace {

const Color kClear{0.1f, 0.2f, 0.3f, 1};

// A white floor under a sun shining straight down, a static box casting on it and a
// non-casting one (a unit) beside it, seen from above and in front.
struct ShadowScene {
    GlScene s;
    Camera* cam = nullptr;
    SceneObject* sun = nullptr;
    MeshRenderer* box = nullptr;
    MeshRenderer* unit = nullptr;

    explicit ShadowScene(bool es) : s(es) {}

    bool open() {
        if (!s.open()) return false;
        cam = s.camera({0, 6, -6}, kClear);
        cam->object().lookAt({0, 0, 0});
        // A slab like the levels' floors, its top at y = 0.
        s.shape(PrimitiveType::Box, {0, -0.5f, 0}, Color::white(), true)->object().setLocalScale({12, 1, 12});
        box = s.shape(PrimitiveType::Box, {0, 1.5f, 0}, Color::white(), true);
        unit = s.shape(PrimitiveType::Box, {-2.5f, 1.5f, 0}, Color::white(), true);
        unit->castShadows = false;
        sun = s.world.create("Sun");
        sun->add<Light>()->color = Color::white();
        sun->setRotation(Quat::lookRotation({0, -1, 0.001f}));
        s.renderer().setAmbient({0.2f, 0.2f, 0.2f, 1}, {0.2f, 0.2f, 0.2f, 1}, {0.2f, 0.2f, 0.2f, 1});
        return true;
    }

    // The floor's brightness at a point on it.
    float floorAt(const Picture& img, Vec3 p) const {
        Vec3 px = cam->worldToScreenPoint(p, float(img.width()), float(img.height()));
        return pixelAt(img, int(px.x), int(px.y)).r;
    }
};

#define OPEN_SHADOWS_OR_SKIP(scene)                                                     \
    do {                                                                                \
        if (!(scene).open()) GTEST_SKIP() << "no GL here: " << (scene).s.error;         \
    } while (0)

// Desktop GL and ES 3.0, the phones' feature set.
class ShadowMapGl : public testing::TestWithParam<bool> {};

TEST_P(ShadowMapGl, TheMapIsDrawnAgainOnlyWhenWhatItHoldsChanges) {
    ShadowScene t(GetParam());
    OPEN_SHADOWS_OR_SKIP(t);
    MeshRenderer* far = t.s.shape(PrimitiveType::Box, {300, 1.5f, 0}, Color::white(), true);
    struct Step {
        const char* what;
        std::function<void()> change;
        bool redrawn;
    };
    const Step steps[] = {
        {"the first frame", [] {}, true},
        {"a frame where nothing changed", [] {}, false},
        {"a non-casting unit moved", [&] { t.unit->object().translate({0.5f, 0, 0}); }, false},
        {"a caster far outside the region moved", [&] { far->object().translate({1, 0, 0}); }, false},
        {"the camera followed a little", [&] { t.cam->object().translate({1, 0, 0}); }, false},
        {"a caster moved", [&] { t.box->object().translate({2, 0, 0}); }, true},
        {"nothing changed after it", [] {}, false},
        {"a caster was switched off", [&] { far->setEnabled(false), t.box->setEnabled(false); }, true},
        {"a caster came back", [&] { t.box->setEnabled(true); }, true},
        {"the camera left the region", [&] { t.cam->object().translate({6, 0, 0}); }, true},
        {"the camera came back a little", [&] { t.cam->object().translate({-1, 0, 0}); }, false},
        {"the light turned", [&] { t.sun->setRotation(Quat::lookRotation({0.1f, -1, 0.001f})); }, true},
        {"the preset's map size changed", [&] { t.s.renderer().setQuality(2); }, true},
    };
    for (const Step& step : steps) {
        step.change();
        t.s.frame();
        int draws = t.s.renderer().stats().shadowDrawCalls;
        if (step.redrawn) EXPECT_GT(draws, 0) << step.what;
        else EXPECT_EQ(draws, 0) << step.what;
    }
}

TEST_P(ShadowMapGl, ShadowsFollowTheStaticCastersAndUnitsCastNone) {
    ShadowScene t(GetParam());
    OPEN_SHADOWS_OR_SKIP(t);
    t.s.frame();
    Picture before = t.s.frame();
    const Vec3 open{2.2f, 0, 2.5f};  // floor no box is over
    float lit = t.floorAt(before, open);
    EXPECT_LT(t.floorAt(before, {0, 0, -0.2f}), lit - 0.3f) << "under the static box";
    EXPECT_NEAR(t.floorAt(before, {-2.5f, 0, -0.2f}), lit, 0.03f) << "under the unit";
    // Moved, the box's shadow goes with it: none is left where it stood.
    t.box->object().translate({2, 0, 0});
    Picture after = t.s.frame();
    EXPECT_NEAR(t.floorAt(after, {0, 0, -0.2f}), lit, 0.03f) << "where the box stood";
    EXPECT_LT(t.floorAt(after, {2, 0, -0.2f}), lit - 0.3f) << "under the box now";
    // Far along the level the map follows the camera, shadowing what stands there.
    t.s.shape(PrimitiveType::Box, {-60, -0.5f, 0}, Color::white(), true)->object().setLocalScale({12, 1, 12});
    t.s.shape(PrimitiveType::Box, {-60, 1.5f, 0}, Color::white(), true);
    t.cam->object().translate({-60, 0, 0});
    t.s.frame();
    Picture there = t.s.frame();
    EXPECT_LT(t.floorAt(there, {-60, 0, -0.2f}), t.floorAt(there, {-57.8f, 0, 2.5f}) - 0.3f)
        << "under a box far along";
}

// Across the shadow's edge on the floor the brightness steps through values between
// lit and shadowed (a filtered edge), and the lit floor is even (no acne) on the presets
// with shadows.
TEST_P(ShadowMapGl, ShadowEdgesAreFilteredAndLitFloorIsEven) {
    ShadowScene t(GetParam());
    OPEN_SHADOWS_OR_SKIP(t);
    // A low sun from the side, whose slope to the floor invites acne. The box's shadow is
    // a band toward +x: at x = 2.5 it covers z from 0.1 to 1.4.
    t.unit->setEnabled(false);
    t.sun->setRotation(Quat::lookRotation(Vec3{1, -0.6f, 0.3f}.normalized()));
    // Each preset's least width of the fade, in hundredths of a unit: two texels of its map
    // (the 40-unit shadow distance's region over 1024 and 2048 texels); a hard edge
    // fades over the one pixel the edge passes through.
    struct Case { int preset, fade; };
    for (Case c : {Case{1, 9}, Case{2, 5}}) {
        const int preset = c.preset;
        t.s.renderer().setQuality(preset);
        t.s.frame();
        Picture img = t.s.frame(4);
        float lit = t.floorAt(img, {-3.5f, 0, 2.5f}), dark = t.floorAt(img, {2.5f, 0, 0.75f});
        ASSERT_LT(dark, lit - 0.3f) << "preset " << preset << ": the box's shadow falls to +x";
        // Across the band's near edge, in steps of 0.01 units.
        int between = 0;
        for (float z = -0.4f; z <= 0.6f; z += 0.01f) {
            float v = t.floorAt(img, {2.5f, 0, z});
            between += v > dark + 0.05f && v < lit - 0.05f;
        }
        EXPECT_GE(between, c.fade) << "preset " << preset << ": a hard edge";
        // Lit floor around the box, away from its shadow: the same everywhere.
        for (float x = -4.5f; x <= -1; x += 0.25f)
            for (float z = -2; z <= 3; z += 0.25f) {
                float v = t.floorAt(img, {x, 0, z});
                ASSERT_NEAR(v, lit, 0.02f) << "preset " << preset << " at " << x << "," << z;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(RenderApi, ShadowMapGl, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& i) { return i.param ? "Es3" : "Desktop"; });

}  // namespace

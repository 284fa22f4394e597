/*
 * Puts a gradient component on texts and images and reads the colours it gives the vertices of
 * their meshes. The cases cover the default blend, the axis, offset and end colours, switching the
 * component off, and a mesh with no height. Each test builds its own world and needs no frame to
 * run: the mesh is asked for directly after the component is set up or changed. Colours are
 * compared exactly as rounded strings, or within a small tolerance where the position sets them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/oru_gradient.h"

namespace {

// The colour a vertex got, rounded to a hundredth per channel.
std::string rgba(const sb::Color& c) {
    // Adding a half before the cut to int rounds to the nearest for values of zero or more: 0.3
    // gives 30.5 and so 30.
    auto ch = [](float v) { return std::to_string(int(v * 100 + 0.5f)); };
    return ch(c.r) + " " + ch(c.g) + " " + ch(c.b) + " " + ch(c.a);
}

TEST(OruGradient, WithItsDefaultsATextRunsFromBlackAtItsFootToWhiteAtItsTop) {
    sb::World world;
    sb::SceneObject* o = world.create("Title");
    sb::ui::RectTransform::of(*o).sizeDelta = {600, 300};
    auto* text = o->add<sb::ui::Text>();
    text->setText("FIGHT\nON");  // two lines: glyph corners at several heights
    text->setFontSize(60);
    o->add<OruGradient>();
    const auto& vs = text->mesh().vertices;
    ASSERT_FALSE(vs.empty());
    float mn = vs[0].position.y, mx = mn;
    for (const auto& v : vs) mn = std::min(mn, v.position.y), mx = std::max(mx, v.position.y);
    // Guards the division below and proves that the mesh is taller than one font size, so both
    // lines are in it.
    ASSERT_GT(mx - mn, 60);
    bool between = false;
    for (const auto& v : vs) {
        // The height within the whole mesh, 0 at the lowest vertex and 1 at the highest. It runs
        // over both lines together, not over each glyph, and each colour channel must equal it.
        const float t = (v.position.y - mn) / (mx - mn);
        EXPECT_NEAR(v.color.r, t, 1e-4f);
        EXPECT_NEAR(v.color.g, t, 1e-4f);
        EXPECT_NEAR(v.color.b, t, 1e-4f);
        EXPECT_FLOAT_EQ(v.color.a, 1);
        // Needs at least one vertex well inside the range, otherwise a mesh with corners just at
        // foot and top would pass without any blending being seen.
        between |= t > 0.1f && t < 0.9f;
    }
    EXPECT_TRUE(between);
}

TEST(OruGradient, AxisOffsetAndColoursPlaceTheBlend) {
    struct Case {
        const char* name;
        OruGradient::Type type;
        float offset;
        std::vector<std::string> want;  // bottom-left, bottom-right, top-right, top-left
    };
    // A quad 200 wide and 100 high, from red (end) to blue (start).
    const std::vector<Case> cases = {
        {"vertical", OruGradient::Type::Vertical, 0, {"100 0 0 100", "100 0 0 100", "0 0 100 50", "0 0 100 50"}},
        {"horizontal", OruGradient::Type::Horizontal, 0, {"100 0 0 100", "0 0 100 50", "0 0 100 50", "100 0 0 100"}},
        {"half up: the top is half way", OruGradient::Type::Vertical, 0.5f,
         {"100 0 0 100", "100 0 0 100", "50 0 50 75", "50 0 50 75"}},
        {"back down: clamped at the start colour", OruGradient::Type::Vertical, -2,
         {"0 0 100 50", "0 0 100 50", "0 0 100 50", "0 0 100 50"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sb::World world;
        sb::SceneObject* o = world.create("Plate");
        sb::ui::RectTransform::of(*o).sizeDelta = {200, 100};
        auto* image = o->add<sb::ui::Image>();
        auto* g = o->add<OruGradient>();
        g->GradientType = c.type;
        g->Offset = c.offset;
        g->EndColor = {1, 0, 0, 1};
        g->StartColor = {0, 0, 1, 0.5f};
        const auto& vs = image->mesh().vertices;
        ASSERT_EQ(vs.size(), 4u);
        for (size_t i = 0; i < 4; ++i) EXPECT_EQ(rgba(vs[i].color), c.want[i]) << "vertex " << i;
    }
}

TEST(OruGradient, SwitchedOffTheGraphicGetsItsOwnColourBack) {
    sb::World world;
    sb::SceneObject* o = world.create("Plate");
    auto* image = o->add<sb::ui::Image>();
    image->setColor({0.3f, 0.6f, 0.9f, 1});
    auto* g = o->add<OruGradient>();
    // Vertex 0 is the bottom-left corner, which the default colours make black whatever colour the
    // image itself has.
    EXPECT_EQ(rgba(image->mesh().vertices[0].color), "0 0 0 100");
    g->setEnabled(false);
    for (const auto& v : image->mesh().vertices) EXPECT_EQ(rgba(v.color), "30 60 90 100");
}

TEST(OruGradient, AFlatMeshTakesTheColourOfTheTop) {
    sb::World world;
    sb::SceneObject* o = world.create("Line");
    // With no height the foot and the top are the same line, so a height fraction would be 0
    // divided by 0. The expected result is the top's white on all vertices.
    sb::ui::RectTransform::of(*o).sizeDelta = {200, 0};
    auto* image = o->add<sb::ui::Image>();
    o->add<OruGradient>();
    for (const auto& v : image->mesh().vertices) EXPECT_EQ(rgba(v.color), "100 100 100 100");
}

}  // namespace

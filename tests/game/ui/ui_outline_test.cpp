// The rim and shadow under HUD labels: dark copies of the graphic's mesh, drawn first.
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/ui_outline.h"

namespace {

struct OutlineCase {
    const char* name;
    float distance;
    sb::Vec2 shadow;
    size_t copies;  // of the graphic's quad under it
};

TEST(UIOutline, PutsDarkCopiesUnderTheGraphicWhichStaysOnTopUnchanged) {
    const OutlineCase cases[] = {
        {"rim and shadow", 2, {0, -3}, 9},
        {"rim only", 2, {0, 0}, 8},
        {"shadow only", 0, {1, -2}, 1},
        {"neither", 0, {0, 0}, 0},
    };
    for (const OutlineCase& c : cases) {
        SCOPED_TRACE(c.name);
        sb::World world;
        sb::SceneObject* o = world.create("Label");
        sb::ui::RectTransform::of(*o).sizeDelta = {40, 20};
        auto* image = o->add<sb::ui::Image>();
        image->setColor({1, 0.8f, 0.2f, 0.5f});
        auto* outline = o->add<UIOutline>();
        outline->effectColor = {0, 0, 0, 0.8f};
        outline->effectDistance = c.distance;
        outline->shadowOffset = c.shadow;
        image->setDirty();
        const sb::ui::UiMesh& mesh = image->mesh();
        ASSERT_EQ(mesh.vertices.size(), 4 * (c.copies + 1));
        ASSERT_EQ(mesh.indices.size(), 6 * (c.copies + 1));
        // The graphic itself comes last, so it is drawn over its copies, as it was.
        const sb::ui::UiVertex* own = &mesh.vertices[4 * c.copies];
        EXPECT_EQ(own[0].color, image->color());
        EXPECT_FLOAT_EQ(own[0].position.x, -20);
        EXPECT_FLOAT_EQ(own[0].position.y, -10);
        for (size_t i = 0; i < 4 * c.copies; ++i) {
            EXPECT_EQ(mesh.vertices[i].color, (sb::Color{0, 0, 0, 0.4f})) << i;  // the rim keeps the graphic's opacity
            EXPECT_EQ(mesh.vertices[i].uv, own[i % 4].uv) << i;
        }
        if (c.shadow.x != 0 || c.shadow.y != 0) {
            EXPECT_FLOAT_EQ(mesh.vertices[0].position.x, -20 + c.shadow.x);
            EXPECT_FLOAT_EQ(mesh.vertices[0].position.y, -10 + c.shadow.y);
        }
        for (size_t i = 0; i < mesh.indices.size(); ++i) EXPECT_EQ(mesh.indices[i] / 4, i / 6) << i;
    }
}

}  // namespace

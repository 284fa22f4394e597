#include <gtest/gtest.h>

#include "engine/ui/element_point.h"
#include "ui_fixture.h"

using namespace sb;
using namespace sb::ui;
using namespace uitest;

namespace {

// A 2560x1440 window shows the 1280x720 reference at twice the size: an offset in
// interface units moves twice as many pixels, and up on the interface is up on screen.
TEST(UiElementPoint, IsTheCentrePlusAnOffsetInInterfaceUnitsWhateverTheWindowSize) {
    struct Case {
        Vec2 screen;
        Vec2 offset;
        Vec2 expected;  // window pixels, top-left origin
    };
    for (const Case& c : {Case{{1280, 720}, {0, 0}, {640 + 100, 360 - 50}},
                          Case{{1280, 720}, {30, 20}, {640 + 130, 360 - 70}},
                          Case{{2560, 1440}, {0, 0}, {1280 + 200, 720 - 100}},
                          Case{{2560, 1440}, {30, 20}, {1280 + 260, 720 - 140}}}) {
        UiWorld ui(c.screen);
        SceneObject* panel = ui.box("Panel", {50, 0}, {400, 300});
        // The pivot at the left edge: the centre is still the rectangle's middle.
        SceneObject* button = ui.box("Button", {50, 50}, {80, 40}, panel);
        RectTransform::of(*button).pivot = {0, 0.5f};
        RectTransform::of(*button).anchoredPosition = {10, 50};
        Vec2 point;
        std::string why;
        ASSERT_TRUE(elementScreenPoint(*button, c.offset, point, why)) << why;
        expectNear(point, c.expected);
        // What the point hits is the button (with no offset).
        if (c.offset.x == 0) {
            EXPECT_EQ(ui.ui().raycast(point).at(0).object, button);
        }
    }
}

TEST(UiElementPoint, ObjectsOutsideAnOverlayCanvasAreNamed) {
    UiWorld ui;
    SceneObject* loose = ui.world.create("Loose");
    Vec2 point;
    std::string why;
    EXPECT_FALSE(elementScreenPoint(*loose, {}, point, why));
    EXPECT_NE(why.find("'Loose' is not an interface element"), std::string::npos) << why;
}

}  // namespace

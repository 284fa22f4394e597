/*
 * Checks the geometry of the interface: where rectangles, canvases and layout containers end up in
 * window pixels. Settings use y up, while the expected rectangles start at the top-left corner
 * with y down, so a positive offset gives a smaller y on screen. Tables of cases cover anchor
 * placement and canvas scaling; other tests map screen points back into rectangles. Layout tests
 * change the settings of a container and call refreshLayout before they read positions, since the
 * container places its children only then.
 */
#include <gtest/gtest.h>

#include "engine/ui/layout_group.h"
#include "engine/ui/ui_camera.h"
#include "ui_fixture.h"

using namespace sb;
using namespace sb::ui;
using namespace uitest;

namespace {

// The first five values are rectangle settings in canvas units. The default 1280 x 720 window
// shows them at scale 1, so they can be compared with pixels directly.
struct PlacementCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expectedScreen;  // window pixels, top-left origin; the 400x200 parent spans (440, 260) to (840, 460)
};
// GoogleTest finds this by argument lookup and prints the case's name in failure messages instead
// of its raw bytes.
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class UiRectPlacement : public testing::TestWithParam<PlacementCase> {};

TEST_P(UiRectPlacement, AnchorsPivotAndPositionGiveTheScreenRectangle) {
    const PlacementCase& c = GetParam();
    UiWorld ui;
    SceneObject* parent = ui.box("parent", {0, 0}, {400, 200});
    SceneObject* child = ui.world.create("child", parent);
    auto& r = RectTransform::of(*child);
    r.anchorMin = c.anchorMin;
    r.anchorMax = c.anchorMax;
    r.pivot = c.pivot;
    r.anchoredPosition = c.anchoredPosition;
    r.sizeDelta = c.sizeDelta;
    // For "centred", the parent's centre (640, 360) moves by (10, 20) to (650, 340), because up
    // lowers y. Taking off half of 100 x 50 gives the corner (600, 315).
    expectRect(r.outputBounds(), c.expectedScreen);
}

// Size is the anchor span plus sizeDelta: "stretchedWithMargins" gives 400 - 20 = 380 by 200 - 40
// = 160. The names become part of the test names, so they must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Ui, UiRectPlacement,
    testing::Values(
        PlacementCase{"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {600, 315, 100, 50}},
        PlacementCase{"topLeftCornerPivot", {0, 1}, {0, 1}, {0, 1}, {5, -5}, {60, 40}, {445, 265, 60, 40}},
        PlacementCase{"bottomRightPivotOffCentre", {1, 0}, {1, 0}, {1, 0}, {0, 0}, {30, 30}, {810, 430, 30, 30}},
        PlacementCase{"stretchedWithMargins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {450, 280, 380, 160}},
        // The anchored position starts at the point between the anchors that the pivot picks.
        PlacementCase{"stretchedAcrossPivotLeft", {0, 0.5f}, {1, 0.5f}, {0, 0.5f}, {10, 0}, {-40, 20}, {450, 350, 360, 20}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UiRectTransform, ScaleAndRotationComeFromTheSceneObjectAndNest) {
    UiWorld ui;
    SceneObject* parent = ui.box("parent", {100, 0}, {200, 200});
    parent->setLocalScale({2, 2, 1});
    SceneObject* child = ui.box("child", {10, 0}, {20, 10}, parent);
    // The box turns about its pivot in the middle, so the rotation swaps width and height and
    // leaves the centre in place.
    child->setLocalRotation(Quat::euler(0, 0, 90));
    // Centre: parent pivot (740, 360) + 2 x (10, 0); rotated 90 degrees the 20x10 box is 10x20, doubled.
    expectRect(RectTransform::of(*child).outputBounds(), {760 - 10, 360 - 20, 20, 40});
}

TEST(UiRectTransform, SetSizeAccountsForTheAnchorSpanAndHeightReadsTheRectangle) {
    UiWorld ui;
    SceneObject* parent = ui.box("parent", {0, 0}, {400, 200});
    auto& r = RectTransform::of(*ui.world.create("child", parent));
    // The anchors span the full width and half the height of the parent, 400 x 100. Reaching 300 x
    // 150 therefore takes a sizeDelta of (-100, 50).
    r.setAnchors({0, 0}, {1, 0.5f});
    r.setSize({300, 150});
    expectNear(r.sizeDelta, {-100, 50});
    EXPECT_FLOAT_EQ(r.height(), 150);
    EXPECT_FLOAT_EQ(r.width(), 300);
}

struct CanvasCase {
    const char* name;
    Vec2 screen;
    ScreenMatchMode mode;
    float match;
    float expectedScale;
};
void PrintTo(const CanvasCase& c, std::ostream* os) { *os << c.name; }

class UiCanvasScaling : public testing::TestWithParam<CanvasCase> {};

// Whatever the mode, the canvas size times its scale must give back the window, so the canvas
// covers it exactly.
TEST_P(UiCanvasScaling, ReferenceResolutionScalesToTheWindow) {
    const CanvasCase& c = GetParam();
    UiWorld ui(c.screen);
    ui.canvas->screenMatchMode = c.mode;
    ui.canvas->matchWidthOrHeight = c.match;
    EXPECT_NEAR(ui.canvas->scale(), c.expectedScale, 1e-4f);
    expectNear(ui.canvas->size() * ui.canvas->scale(), c.screen, 1e-2f);
    // Expand always keeps the whole reference area on screen.
    if (c.mode == ScreenMatchMode::Expand) {
        // Holds because Expand takes the smaller of the two ratios. The tolerance allows for float
        // rounding in the division.
        EXPECT_GE(ui.canvas->size().x, 1280 - 1e-3f);
        EXPECT_GE(ui.canvas->size().y, 720 - 1e-3f);
    }
}

// Each scale comes from the ratios of the window to 1280 x 720. The tablet has 0.8 and 1.067, and
// Expand takes the smaller. Shrink takes the larger, 2520 / 1280 = 1.96875. Halfway between 2 and
// 1 is the square root of 2 and not 1.5, because the blend is between logarithms.
INSTANTIATE_TEST_SUITE_P(
    Ui, UiCanvasScaling,
    testing::Values(CanvasCase{"reference", {1280, 720}, ScreenMatchMode::Expand, 0, 1.0f},
                    CanvasCase{"fullHd", {1920, 1080}, ScreenMatchMode::Expand, 0, 1.5f},
                    CanvasCase{"phone21by9", {2520, 1080}, ScreenMatchMode::Expand, 0, 1.5f},
                    CanvasCase{"tablet4by3", {1024, 768}, ScreenMatchMode::Expand, 0, 0.8f},
                    CanvasCase{"shrink21by9", {2520, 1080}, ScreenMatchMode::Shrink, 0, 1.96875f},
                    CanvasCase{"matchHeight", {2520, 1080}, ScreenMatchMode::MatchWidthOrHeight, 1, 1.5f},
                    CanvasCase{"matchHalfway", {2560, 720}, ScreenMatchMode::MatchWidthOrHeight, 0.5f, 1.41421f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UiCanvas, ElementsAnchoredToACornerFollowAResizedWindow) {
    UiWorld ui;
    SceneObject* o = ui.box("pause", {0, 0}, {80, 80});
    auto& r = RectTransform::of(*o);
    // Anchors and pivot all sit at the top-right corner, so the box hangs inward from it: 1280 -
    // 80 = 1200.
    r.anchorMin = r.anchorMax = r.pivot = {1, 1};
    expectRect(r.outputBounds(), {1200, 0, 80, 80});
    ui.ui().setScreenSize({2520, 1080});  // scale 1.5: the button grows and stays in the corner
    expectRect(r.outputBounds(), {2520 - 120, 0, 120, 120});
}

TEST(UiScreenToLocal, OverlayPointsMapIntoScaledAndRotatedRectangles) {
    UiWorld ui({1920, 1080});  // canvas scale 1.5
    SceneObject* joystick = ui.box("joystick", {-400, -200}, {200, 200});
    joystick->setLocalRotation(Quat::euler(0, 0, 30));
    joystick->setLocalScale({0.5f, 0.5f, 1});
    auto& r = RectTransform::of(*joystick);
    for (Vec2 local : {Vec2{0, 0}, Vec2{40, 0}, Vec2{-30, 75}}) {
        // Goes from the rectangle's units to window pixels, so the call below has to undo the
        // canvas scale, the rotation and the box's own scale to return to the start.
        Vec3 s = r.matrix().transformPoint({local.x, local.y, 0});
        Vec2 back;
        // An overlay canvas is already in window pixels and needs no camera.
        ASSERT_TRUE(r.screenPointToLocalPoint({s.x, s.y}, nullptr, back));
        expectNear(back, local, 1e-2f);
    }
    // The centre of the joystick sits at canvas (-400, -200) x 1.5 from the screen centre,
    // which is below it on a window whose y runs down.
    Vec2 centre;
    ASSERT_TRUE(r.screenPointToLocalPoint({960 - 600, 540 + 300}, nullptr, centre));
    expectNear(centre, {0, 0}, 1e-2f);
}

// A board in the world has no fixed place on screen, so the point becomes a ray through the camera
// that is met with the board's plane. Without any camera the call must return false instead of
// guessing.
TEST(UiScreenToLocal, WorldSpaceCanvasUsesTheCameraRayAndFailsWithoutACamera) {
    UiWorld ui;
    SceneObject* board = ui.world.create("board");
    auto* canvas = board->add<Canvas>();
    canvas->renderMode = RenderMode::WorldSpace;
    RectTransform::of(*board).sizeDelta = {4, 2};
    board->setPosition({0, 0, 10});  // 10 units in front of a camera at the origin looking along +z
    board->setLocalScale({1, 1, 1});

    Mat4 view = Mat4::lookAt({0, 0, 0}, Quat::identity());
    Mat4 proj = Mat4::perspective(60, 1280.0f / 720.0f, 0.1f, 100);
    // The view is applied first and the projection second, hence this order of the product. The
    // size turns window pixels into the camera's range.
    MatrixCamera camera(proj * view, {1280, 720});
    auto& r = RectTransform::of(*board);

    Vec2 local;
    EXPECT_FALSE(r.screenPointToLocalPoint({640, 360}, nullptr, local));
    ASSERT_TRUE(r.screenPointToLocalPoint({640, 360}, &camera, local));
    expectNear(local, {0, 0}, 1e-3f);
    // A point right of centre on screen lands right of centre on the board (x right in a left-handed view).
    ASSERT_TRUE(r.screenPointToLocalPoint({800, 360}, &camera, local));
    EXPECT_GT(local.x, 0.1f);
    EXPECT_NEAR(local.y, 0, 1e-3f);
    // Once the canvas has a camera of its own, a null argument falls back to it; the same null
    // failed above.
    canvas->setEventCamera(&camera);
    EXPECT_TRUE(r.containsScreenPoint({640, 360}, nullptr));
}

// Layout container: a column with padding and spacing sized to its content.
struct LayoutFixture : UiWorld {
    SceneObject* list = nullptr;
    LayoutGroup* group = nullptr;
    std::vector<SceneObject*> items;

    // Builds a 300 x 300 container with one box per size. No layout runs here, so a test can still
    // change the group before its first refreshLayout.
    LayoutFixture(LayoutKind kind, std::vector<Vec2> sizes) {
        list = box("list", {0, 0}, {300, 300});
        auto& r = RectTransform::of(*list);
        // With the list in the corner and a canvas scale of 1, expected rectangles can be written
        // as plain offsets from the list's top-left corner.
        r.anchorMin = r.anchorMax = r.pivot = {0, 1};  // top-left corner of the screen
        group = list->add<LayoutGroup>();
        group->layout = kind;
        // The order is left, right, top, bottom, as the sums in the tests below show.
        group->padding = {10, 20, 5, 15};
        group->spacing = 4;
        for (size_t i = 0; i < sizes.size(); ++i) items.push_back(box("item" + std::to_string(i), {}, sizes[i], list));
    }
    Rect screen(SceneObject* o) { return RectTransform::of(*o).outputBounds(); }
};

// The width comes from the widest active child and the height from the sum, giving 130 x 64. The
// inactive item also takes its spacing with it: the third starts at 5 + 30 + 4 = 39, with a single
// gap.
TEST(UiLayoutGroup, VerticalStacksFromTheTopAndFitsItsContent) {
    LayoutFixture f(LayoutKind::Vertical, {{100, 30}, {60, 20}, {80, 10}});
    f.group->fitWidth = f.group->fitHeight = true;
    f.items[1]->setActive(false);  // inactive children take no room
    f.ui().refreshLayout();
    expectRect(f.screen(f.list), {0, 0, 10 + 100 + 20, 5 + 30 + 4 + 10 + 15});
    expectRect(f.screen(f.items[0]), {10, 5, 100, 30});
    expectRect(f.screen(f.items[2]), {10, 5 + 30 + 4, 80, 10});
}

TEST(UiLayoutGroup, HorizontalRowAlignsChildrenAndCanTakeTheirHeight) {
    LayoutFixture f(LayoutKind::Horizontal, {{50, 20}, {70, 40}});
    f.group->childAlignment = TextAnchor::MiddleCenter;
    f.ui().refreshLayout();
    // Inner box: x 10..280, y 5..285 from the top; content 50+4+70 = 124 wide, centred.
    float innerMidY = 5 + 140;
    // The row starts at 10 + 73 = 83. Each child is centred on the middle line by its own height,
    // so the tops differ: 135 for the first and 125 for the second.
    expectRect(f.screen(f.items[0]), {10 + (270 - 124) / 2.0f, innerMidY - 10, 50, 20});
    expectRect(f.screen(f.items[1]), {10 + (270 - 124) / 2.0f + 54, innerMidY - 20, 70, 40});
    f.group->controlChildHeight = true;
    f.ui().refreshLayout();
    // The inner height is 300 less the padding of 5 and 15, and it replaces the child's own 20.
    EXPECT_FLOAT_EQ(RectTransform::of(*f.items[0]).height(), 280);
}

// Cells decide the size, so the children's own 1 x 1 and 5 x 5 are ignored. Columns step by 80 +
// 10 = 90 and rows by 50 + 6 = 56, and two rows make a height of 2 x 50 + 6 = 106.
TEST(UiLayoutGroup, GridFillsRowsAndANewChildAtTheEndIsPlacedLast) {
    LayoutFixture f(LayoutKind::Grid, {{1, 1}, {1, 1}, {1, 1}});
    f.group->cellSize = {80, 50};
    f.group->cellSpacing = {10, 6};
    f.group->padding = {};
    f.group->columns = 2;
    f.group->fitHeight = true;
    SceneObject* extra = f.box("extra", {}, {5, 5}, f.list);
    f.ui().refreshLayout();
    expectRect(f.screen(f.items[0]), {0, 0, 80, 50});
    expectRect(f.screen(f.items[1]), {90, 0, 80, 50});
    expectRect(f.screen(f.items[2]), {0, 56, 80, 50});
    expectRect(f.screen(extra), {90, 56, 80, 50});
    EXPECT_FLOAT_EQ(RectTransform::of(*f.list).height(), 106);
    // Moving the new child to the front reflows the others.
    extra->setAsFirstSibling();
    f.ui().refreshLayout();
    expectRect(f.screen(extra), {0, 0, 80, 50});
    expectRect(f.screen(f.items[2]), {90, 56, 80, 50});
}

TEST(UiLayoutGroup, NestedContainersMeasureInnerOnesFirst) {
    UiWorld ui;
    SceneObject* outer = ui.box("outer", {}, {10, 10});
    auto* og = outer->add<LayoutGroup>();
    og->fitWidth = og->fitHeight = true;
    SceneObject* row = ui.box("row", {}, {1, 1}, outer);
    auto* rg = row->add<LayoutGroup>();
    rg->layout = LayoutKind::Horizontal;
    rg->fitWidth = rg->fitHeight = true;
    ui.box("a", {}, {40, 30}, row);
    ui.box("b", {}, {60, 10}, row);
    // One pass has to be enough. The row must grow from 1 x 1 to 40 + 60 = 100 by 30 before the
    // outer container measures it, or the outer one would fit the old size.
    ui.ui().refreshLayout();
    expectNear(RectTransform::of(*row).size(), {100, 30});
    expectNear(RectTransform::of(*outer).size(), {100, 30});
}

}  // namespace

namespace {

// Content may list an element's graphic and widgets before its rectangle.
TEST(UiRectTransform, WidgetsAddedBeforeTheRectangleUseTheOneContentAddsLater) {
    UiWorld ui;
    SceneObject* o = ui.world.create("button", ui.root);
    // Neither this nor the group is given a rectangle first, which is the order being tested.
    o->add<Image>();
    o->add<LayoutGroup>();
    auto* r = o->add<RectTransform>();
    r->sizeDelta = {40, 30};
    RecordingPainter painter;
    ui.ui().paint(painter);
    // A second rectangle would split the object: the content's size would go to one while the
    // widgets used the other. The size set through r does show up in the bounds, centred at (640,
    // 360).
    EXPECT_EQ(o->getAll<RectTransform>().size(), 1u);
    expectRect(RectTransform::of(*o).outputBounds(), {620, 345, 40, 30});
}

}  // namespace

#include <gtest/gtest.h>

#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

using namespace sb;
using namespace sb::ui;
using namespace uitest;

namespace {

struct FakeTexture : Asset {};

Rect bounds(const UiMesh& m) {
    Vec2 mn{1e9f, 1e9f}, mx{-1e9f, -1e9f};
    for (const auto& v : m.vertices) {
        mn = {std::min(mn.x, v.position.x), std::min(mn.y, v.position.y)};
        mx = {std::max(mx.x, v.position.x), std::max(mx.y, v.position.y)};
    }
    return Rect::fromMinMax(mn, mx);
}

TEST(UiPaint, DrawsInHierarchyOrderAcrossCanvasesBySortingOrder) {
    UiWorld ui;
    SceneObject* back = ui.box("back", {}, {100, 100});
    ui.box("label", {}, {10, 10}, back);
    ui.box("front", {}, {100, 100});
    ui.box("hidden", {}, {100, 100})->setActive(false);
    ui.box("off", {}, {100, 100})->get<Image>()->setEnabled(false);
    SceneObject* popupRoot = ui.world.create("Popup");
    popupRoot->add<Canvas>()->sortingOrder = 5;
    ui.box("dialog", {}, {50, 50}, popupRoot);
    ui.canvas->sortingOrder = 1;

    RecordingPainter painter;
    ui.ui().paint(painter);
    std::vector<std::string> want{"UI/back", "UI/back/label", "UI/front", "Popup/dialog"};
    EXPECT_EQ(painter.order(), want);
    // Lowering the popup below the main canvas draws it first.
    popupRoot->get<Canvas>()->sortingOrder = 0;
    ui.ui().paint(painter);
    EXPECT_EQ(painter.order().front(), "Popup/dialog");
}

TEST(UiImage, QuadInScreenPixelsWithSpriteRegionColourTintAndFill) {
    UiWorld ui({1920, 1080});  // scale 1.5
    SceneObject* o = ui.box("portrait", {100, 0}, {80, 40});
    auto* image = o->get<Image>();
    auto texture = std::make_shared<FakeTexture>();
    image->setSprite(std::make_shared<Sprite>(texture, Vec2{256, 128}, Rect{64, 16, 128, 64}));
    image->setColor({1, 0, 0, 0.5f});
    image->setTint({0.5f, 1, 1, 1});

    RecordingPainter painter;
    ui.ui().paint(painter);
    const auto* d = painter.find("UI/portrait");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->texture, texture);
    expectRect(bounds(d->mesh), {960 + 150 - 60, 540 - 30, 120, 60});
    ASSERT_EQ(d->mesh.vertices.size(), 4u);
    // The region is counted from the texture's top-left; the bottom-left corner takes its lower edge.
    expectNear(d->mesh.vertices[0].uv, {0.25f, 0.625f});
    expectNear(d->mesh.vertices[2].uv, {0.75f, 0.125f});
    EXPECT_EQ(d->mesh.vertices[0].color, Color(0.5f, 0, 0, 0.5f));

    // An override picture wins while set; a 30 % horizontal fill keeps the left part.
    auto other = std::make_shared<FakeTexture>();
    image->setOverrideSprite(Sprite::whole(other, {32, 32}));
    image->setImageType(ImageType::Filled);
    image->setFillAmount(0.3f);
    ui.ui().paint(painter);
    d = painter.find("UI/portrait");
    EXPECT_EQ(d->texture, other);
    expectRect(bounds(d->mesh), {960 + 150 - 60, 540 - 30, 36, 60});
    EXPECT_NEAR(d->mesh.vertices[1].uv.x, 0.3f, 1e-5f);
    image->setFillAmount(0);
    ui.ui().paint(painter);
    EXPECT_EQ(painter.find("UI/portrait"), nullptr);
}

TEST(UiRectMask, ClipsDescendantsToTheMaskRectangle) {
    UiWorld ui;
    SceneObject* view = ui.box("view", {0, 0}, {200, 100});
    view->add<RectMask>();
    ui.box("row", {0, 80}, {200, 50}, view);
    SceneObject* outside = ui.box("outside", {0, 0}, {10, 10});
    RecordingPainter painter;
    ui.ui().paint(painter);
    ASSERT_NE(painter.find("UI/view/row"), nullptr);
    EXPECT_TRUE(painter.find("UI/view/row")->clipped);
    expectRect(painter.find("UI/view/row")->clip, {540, 310, 200, 100});
    EXPECT_FALSE(painter.find(outside->path())->clipped);
}

// Glyphs of the fixed-advance font are half the size wide: "ab" at size 10 is 10 wide.
struct TextCase {
    const char* name;
    std::string text;
    TextAnchor alignment;
    bool wrap;
    std::vector<std::string> lines;
    Vec2 firstGlyphMin;  // in the label's rectangle space; the rectangle is 30x40 centred on the pivot
};
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class UiTextLayout : public testing::TestWithParam<TextCase> {};

TEST_P(UiTextLayout, LinesAndGlyphPlacement) {
    const TextCase& c = GetParam();
    UiWorld ui;
    SceneObject* o = ui.world.create("label", ui.root);
    RectTransform::of(*o).sizeDelta = {30, 40};
    auto* text = o->add<Text>();
    text->setFontSize(10);
    text->setText(c.text);
    text->setAlignment(c.alignment);
    text->setWrap(c.wrap);
    EXPECT_EQ(text->lines(30), c.lines);
    const UiMesh& m = text->mesh();
    ASSERT_FALSE(m.vertices.empty());
    expectNear(m.vertices[0].position, c.firstGlyphMin);
}

INSTANTIATE_TEST_SUITE_P(
    Ui, UiTextLayout,
    testing::Values(
        // Upper left: the first glyph starts at the left edge, its top at the top edge (20).
        TextCase{"upperLeft", "ab", TextAnchor::UpperLeft, true, {"ab"}, {-15, 10}},
        TextCase{"lowerRight", "ab", TextAnchor::LowerRight, true, {"ab"}, {5, -20}},
        TextCase{"middleCenter", "abcd", TextAnchor::MiddleCenter, true, {"abcd"}, {-10, -5}},
        TextCase{"wrapsAtSpaces", "ab cd ef", TextAnchor::UpperLeft, true, {"ab cd", "ef"}, {-15, 10}},
        TextCase{"longWordKeepsItsLine", "abcdefgh ij", TextAnchor::UpperLeft, true, {"abcdefgh", "ij"}, {-15, 10}},
        TextCase{"noWrapOverflows", "ab cd ef", TextAnchor::UpperLeft, false, {"ab cd ef"}, {-15, 10}},
        TextCase{"explicitBreaks", "a\nb", TextAnchor::LowerLeft, true, {"a", "b"}, {-15, -10}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UiText, PreferredSizeAndMultiByteCharacters) {
    UiWorld ui;
    auto* text = ui.world.create("t", ui.root)->add<Text>();
    text->setFontSize(20);
    text->setText("Coins: 40\n\xC3\xA9t\xC3\xA9");  // "été": three glyphs, not five bytes
    EXPECT_FLOAT_EQ(text->preferredWidth(), 9 * 10);
    EXPECT_FLOAT_EQ(text->preferredHeight(), 2 * 20);
    text->setText("\xC3\xA9t\xC3\xA9");
    EXPECT_FLOAT_EQ(text->preferredWidth(), 3 * 10);
}

// A two-colour gradient over the vertex heights, as a game effect would do it.
struct TestGradient : MeshEffect {
    Color bottom = Color::black(), top = Color::white();
    int runs = 0;
    template <class Visit> void fields(Visit& v) {
        v("bottom", bottom);
        v("top", top);
    }
    void modifyMesh(UiMesh& mesh) override {
        ++runs;
        float lo = 1e9f, hi = -1e9f;
        for (const auto& v : mesh.vertices) lo = std::min(lo, v.position.y), hi = std::max(hi, v.position.y);
        for (auto& v : mesh.vertices) v.color = Color::lerp(bottom, top, (v.position.y - lo) / (hi - lo));
    }
    void setTop(Color c) {
        top = c;
        markGraphicDirty();
    }
};
[[maybe_unused]] static const auto testGradientType = registerComponent<TestGradient>("TestUiGradient");

TEST(UiMeshEffect, ChangesVertexColoursEachTimeTheMeshIsRebuilt) {
    UiWorld ui;
    SceneObject* o = ui.world.create("title", ui.root);
    RectTransform::of(*o).sizeDelta = {200, 100};
    auto* text = o->add<Text>();
    text->setFontSize(10);
    text->setText("a\nb\nc");
    auto* effect = o->add<TestGradient>();

    RecordingPainter painter;
    ui.ui().paint(painter);
    EXPECT_EQ(effect->runs, 1);
    // Rows of glyphs from the top: the top row white, the bottom row black, the middle row in between.
    const UiMesh& m = painter.find("UI/title")->mesh;
    ASSERT_EQ(m.vertices.size(), 12u);
    EXPECT_EQ(m.vertices[2].color, Color::white());   // top corner of "a"
    EXPECT_EQ(m.vertices[8].color, Color::black());   // bottom corner of "c"
    EXPECT_NEAR(m.vertices[4].color.r, 1 / 3.0f, 1e-5f);  // bottom of "b": 10 of the 30 units of text up
    // Nothing changed: no rebuild. A new text, a resize or a changed effect setting rebuilds.
    ui.ui().paint(painter);
    EXPECT_EQ(effect->runs, 1);
    text->setText("x\ny");
    ui.ui().paint(painter);
    EXPECT_EQ(effect->runs, 2);
    RectTransform::of(*o).sizeDelta = {300, 100};
    ui.ui().paint(painter);
    EXPECT_EQ(effect->runs, 3);
    effect->setTop({0, 1, 0, 1});
    ui.ui().paint(painter);
    EXPECT_EQ(painter.find("UI/title")->mesh.vertices[2].color, Color(0, 1, 0, 1));
    // Switched off, the plain colour comes back.
    effect->setEnabled(false);
    ui.ui().paint(painter);
    const UiMesh& plain = painter.find("UI/title")->mesh;
    ASSERT_EQ(plain.vertices.size(), 8u);
    EXPECT_EQ(plain.vertices[4].color, Color::white());  // bottom of "y"
    EXPECT_EQ(effect->runs, 4);
}

}  // namespace

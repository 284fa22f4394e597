/*
 * Checks the bridge between the UI and the rest of the engine: canvases turned into overlay
 * meshes, input events turned into clicks and scrolling, fonts turned into UI glyphs, and sprite
 * files loaded as resources. BridgeWorld joins a UI world to a null renderer of 800x600 and a
 * queue of device events, so events pushed by a test take effect when it runs the next frame. The
 * sprite tests need no such world; they write small files into a temporary content folder and load
 * them. Fallback font, content folder and resource cache are shared by the process, so the helpers
 * that change them also put them back.
 */
#include <gtest/gtest.h>

#include <deque>
#include <fstream>

#include "../ui/ui_fixture.h"
#include "engine/core/asset_loaders.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/input/input.h"
#include "engine/render/sprite_file.h"
#include "engine/platform/ui_bridge.h"
#include "engine/render/font.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "support/temp_folder.h"

#include "queued_input.h"

using namespace sb;

namespace {

using test::QueuedInput;

struct BridgeWorld : uitest::UiWorld {
    std::deque<DeviceEvent> pending;

    BridgeWorld() {
        // The backend with its fixed size is in place before the bridge is installed, and the
        // positions expected in the tests are based on that size.
        Renderer::of(world).setBackend(makeNullBackend({800, 600}));
        Input::of(world).addSource(std::make_unique<QueuedInput>(&pending));
        installUiBridge(world);
    }
    // Only queues the event. Nothing reaches the UI until the next frame polls the input.
    void pointer(DeviceEvent::Type t, int id, Vec2 p) { pending.push_back(DeviceEvent::pointerEvent(t, id, p)); }
    // A window point at this offset (y up) from the middle of the 800x600 screen.
    static Vec2 at(float x, float y) { return {400 + x, 300 - y}; }
};

// Records each scroll it receives, so a test can tell both how many arrived and with what amount.
struct WheelCatcher : Component, ui::ScrollHandler {
    std::vector<Vec2> steps;
    template <class Visit> void fields(Visit&) {}
    void OnScroll(ui::PointerEventData& e) override { steps.push_back(e.scrollDelta); }
};
// Registers the component type before the tests run. The variable exists only for that effect,
// hence the attribute against a warning.
[[maybe_unused]] static const auto wheelCatcherType = registerComponent<WheelCatcher>("UiBridgeTestWheelCatcher");

// Restores the fixed-advance fallback font other tests expect.
struct RealFont {
    // Holds whether the font could be loaded. Declare this object before the world, so that it is
    // destroyed after it and the font outlasts the texts that use it.
    bool ok = useDefaultUiFont();
    ~RealFont() { ui::UiFont::setFallback(nullptr); }
};

TEST(UiBridge, CanvasesPaintOntoTheOverlayWithVertexColoursAndRealGlyphs) {
    RealFont font;
    ASSERT_TRUE(font.ok);
    BridgeWorld w;
    auto* panel = w.box("panel", {0, 0}, {200, 100});
    panel->get<ui::Image>()->setColor({1, 0, 0, 1});
    auto* label = w.world.create("label", w.root);
    ui::RectTransform::of(*label).sizeDelta = {400, 60};
    auto* text = label->add<ui::Text>();
    text->setText("iW");
    text->setFontSize(40);
    w.world.frame(1.0f / 60);

    EXPECT_EQ(w.ui().screenSize(), (Vec2{800, 600})) << "follows the window";
    const Overlay& o = Renderer::of(w.world).overlay();
    // Meshes come in drawing order: the panel was created first and is mesh 0, the text follows as
    // mesh 1.
    ASSERT_GE(o.meshes().size(), 2u);
    const OverlayMesh& box = o.meshes()[0];
    EXPECT_FALSE(box.texture);
    ASSERT_EQ(box.vertices.size(), 4u);
    // Gathers the extent from all the vertices, so the check does not rely on which corner comes
    // first.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (const OverlayVertex& v : box.vertices) {
        EXPECT_EQ(v.color, (Color{1, 0, 0, 1}));
        minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y), maxY = std::max(maxY, v.position.y);
    }
    // Window pixels, centred on the 800x600 screen, at the canvas's scale for it.
    float k = w.canvas->scale();
    // The canvas is laid out for a width of 1280, so at 800 pixels its scale is 0.625. The panel's
    // 200x100 becomes 125x62.5, from x = 337.5 to 462.5 and y = 268.75 to 331.25.
    EXPECT_FLOAT_EQ(k, 800.0f / 1280.0f);
    EXPECT_FLOAT_EQ(minX, 400 - 100 * k);
    EXPECT_FLOAT_EQ(maxX, 400 + 100 * k);
    EXPECT_FLOAT_EQ(minY, 300 - 50 * k);
    EXPECT_FLOAT_EQ(maxY, 300 + 50 * k);

    const OverlayMesh& glyphs = o.meshes()[1];
    auto atlas = Font::defaultFont()->atlas();
    EXPECT_EQ(glyphs.texture, atlas) << "text draws from the font's atlas";
    ASSERT_EQ(glyphs.vertices.size(), 8u) << "one quad per glyph";
    // Measures one glyph on screen from the four vertices of its quad. The loop's k hides the
    // canvas scale of the same name.
    auto width = [&](size_t quad) {
        float a = 1e9f, b = -1e9f;
        for (size_t k = quad * 4; k < quad * 4 + 4; ++k) {
            a = std::min(a, glyphs.vertices[k].position.x);
            b = std::max(b, glyphs.vertices[k].position.x);
        }
        return b - a;
    };
    const Font& f = *Font::defaultFont();
    // Glyph sizes are stored for the size the font was baked at, so they are brought to 40 first
    // and then to window pixels by the canvas scale.
    float scale = 40 / f.bakedSize() * k;
    EXPECT_NEAR(width(0), f.glyph('i').size.x * scale, 0.01f);
    EXPECT_NEAR(width(1), f.glyph('W').size.x * scale, 0.01f);
    EXPECT_LT(width(0) * 2, width(1)) << "proportional, not fixed-advance";
}

TEST(UiBridge, GlyphsOfTheRenderFontSitOnTheBaselineWithYUp) {
    auto font = Font::defaultFont();
    ASSERT_TRUE(font);
    RenderUiFont ui(font);
    ui::UiGlyph g;
    ASSERT_TRUE(ui.glyph(U'A', 48, g));
    // Unlike window coordinates, y grows upwards here and 0 is the baseline. The tolerance leaves
    // room for padding or rounding around the glyph.
    EXPECT_NEAR(g.min.y, 0, 1.5f) << "capitals stand on the baseline";
    EXPECT_GT(g.max.y, 30);
    EXPECT_LT(g.max.y, ui.ascent(48) + 0.01f);
    ASSERT_TRUE(ui.glyph(U'g', 48, g));
    EXPECT_LT(g.min.y, -5) << "descenders go below it";
    // A line break has nothing to draw, so the lookup reports failure instead of an empty glyph.
    EXPECT_FALSE(ui.glyph(U'\n', 48, g));
    EXPECT_NEAR(ui.lineHeight(96), ui.lineHeight(48) * 2, 1e-3f);
}

TEST(UiBridge, PointersFromInputClickButtonsAndLiftedTouchesLeave) {
    BridgeWorld w;
    auto* button = w.box("play", {0, 0}, {200, 100})->add<ui::Button>();
    int clicks = 0;
    button->onClick.addListener([&] { ++clicks; });
    w.world.frame(1.0f / 60);

    w.pointer(DeviceEvent::Type::PointerDown, 1, w.at(10, 0));
    w.world.frame(1.0f / 60);
    // Pressing alone is not a click; it is counted when the pointer is released over the same
    // button.
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(w.events->isPointerOverUi(1));
    w.pointer(DeviceEvent::Type::PointerUp, 1, w.at(10, 0));
    w.world.frame(1.0f / 60);
    EXPECT_EQ(clicks, 1);
    // A touch stops existing once lifted, so it may not leave the button hovered. The mouse,
    // pointer 0, still has a position after its button is released.
    EXPECT_FALSE(w.events->isPointerOverUi(1)) << "a lifted finger is gone";

    // The mouse clicks too, and keeps hovering after its button comes up.
    w.pointer(DeviceEvent::Type::PointerMove, 0, w.at(0, 0));
    w.pointer(DeviceEvent::Type::PointerDown, 0, w.at(0, 0));
    // Move, press and release arrive within one frame and must be handled in order. Looking only
    // at the state at the end of the frame would miss the click.
    w.pointer(DeviceEvent::Type::PointerUp, 0, w.at(0, 0));
    w.world.frame(1.0f / 60);
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(w.events->isPointerOverUi(0));

    // Released away from the button: no click.
    w.pointer(DeviceEvent::Type::PointerDown, 2, w.at(0, 0));
    w.pointer(DeviceEvent::Type::PointerMove, 2, w.at(300, 200));
    // The offset (300, 200) is the window point (700, 100), far outside the button, which reaches
    // only 62.5 pixels to each side of the middle.
    w.pointer(DeviceEvent::Type::PointerUp, 2, w.at(300, 200));
    w.world.frame(1.0f / 60);
    EXPECT_EQ(clicks, 2);

    // The wheel scrolls what is under it.
    auto* wheel = button->object().add<WheelCatcher>();
    w.pending.push_back(DeviceEvent::scrolled(0, w.at(0, 0), {0, -1}));
    // This second scroll is away from the button and must not reach the catcher, so only the first
    // is recorded.
    w.pending.push_back(DeviceEvent::scrolled(0, w.at(300, 200), {0, 1}));
    w.world.frame(1.0f / 60);
    ASSERT_EQ(wheel->steps.size(), 1u);
    EXPECT_EQ(wheel->steps[0], (Vec2{0, -1}));
}

struct SpriteContent : ::testing::Test {
    test::TempFolder folder;
    // Read while the fixture is being constructed, before SetUp points the content folder
    // elsewhere, so TearDown can restore it.
    std::string oldDir = contentDir();

    void SetUp() override {
        setContentDir(folder.str());
        // Resources are cached by path, and the tests reuse paths such as "ui/Sheet". Clearing
        // before and after keeps an entry from one folder from being served for another.
        Resources::clearCache();
        std::filesystem::create_directories(folder.path / "ui");
        Picture sheet(64, 32, PixelFormat::RGBA8);
        std::string error;
        ASSERT_TRUE(savePng(sheet, (folder.path / "ui/Sheet.png").string(), error)) << error;
    }
    void TearDown() override {
        setContentDir(oldDir);
        Resources::clearCache();
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before anything tries to load it.
    void write(const std::string& name, const std::string& text) { std::ofstream(folder.path / name) << text; }
};

TEST_F(SpriteContent, SpriteFilesLoadByPathOverTheirPicture) {
    write("ui/Icon.sprite.json", R"({"texture": "ui/Sheet", "region": [16, 8, 32, 16], "pivot": [0, 1], "pixelsPerUnit": 40})");
    write("ui/Whole.sprite.json", R"({"texture": "ui/Sheet"})");
    auto icon = Resources::load<ui::Sprite>("ui/Icon");
    ASSERT_TRUE(icon);
    auto sheet = Resources::load<Texture>("ui/Sheet");
    ASSERT_TRUE(sheet) << "the picture itself still loads as a texture";
    // Both loads must give the same texture object, so a sprite shares its picture with other
    // users instead of holding a copy.
    EXPECT_EQ(icon->texture(), sheet);
    EXPECT_EQ(icon->region(), (ui::Rect{16, 8, 32, 16}));
    EXPECT_EQ(icon->pivot(), (Vec2{0, 1}));
    EXPECT_EQ(icon->pixelsPerUnit(), 40.0f);
    // The region's corner as a fraction of the 64x32 sheet: 16 / 64 and 8 / 32, both 0.25.
    EXPECT_EQ(icon->uvMin(), (Vec2{0.25f, 0.25f}));
    auto whole = Resources::load<ui::Sprite>("ui/Whole");
    ASSERT_TRUE(whole);
    // With no region given the sprite covers the full picture, and its pixels per unit come out as
    // 100.
    EXPECT_EQ(whole->region(), (ui::Rect{0, 0, 64, 32}));
    EXPECT_EQ(whole->pixelsPerUnit(), 100.0f);
}

TEST_F(SpriteContent, BadSpriteFilesAreNamedWithTheKey) {
    struct Case { const char* text; const char* expect; };
    // Most cases break a single field and expect its path in the message. The region starting at
    // 60 with a width of 8 ends at 68, beyond the 64 pixels of the sheet, and the misspelt key
    // shows that unknown fields are refused instead of ignored.
    const Case cases[] = {
        {R"({"region": [0, 0, 8, 8]})", "/texture: expected the resource path of a picture, got nothing"},
        {R"({"texture": "ui/Nothing"})", "/texture: missing resource \"ui/Nothing\""},
        {R"({"texture": "ui/Sheet", "region": [60, 0, 8, 8]})", "/region: expected [x, y, width, height] in pixels inside the 64x32 picture, got [60,0,8,8]"},
        {R"({"texture": "ui/Sheet", "region": [0, 0, 8]})", "/region: expected [x, y, width, height]"},
        {R"({"texture": "ui/Sheet", "pivot": "middle"})", "/pivot: expected a list of 2 numbers, got \"middle\""},
        {R"({"texture": "ui/Sheet", "pixelsPerUnit": 0})", "/pixelsPerUnit: expected a number above 0, got 0"},
        {R"({"texture": "ui/Sheet", "pivto": [0, 0]})", "/pivto: unknown field \"pivto\""},
        {R"({"texture": )", "Bad.sprite.json: malformed JSON"},
    };
    for (const Case& c : cases) {
        write("ui/Bad.sprite.json", c.text);
        std::string error;
        EXPECT_FALSE(loadSpriteFile((folder.path / "ui/Bad.sprite.json").string(), error)) << c.text;
        // Looks for the text anywhere in the message, as the loader also puts the file's name in
        // it. EXPECT lets the remaining cases run after a failure.
        EXPECT_NE(error.find(c.expect), std::string::npos) << c.text << " -> " << error;
        EXPECT_NE(error.find("Bad.sprite.json"), std::string::npos) << error;
    }
}

}  // namespace

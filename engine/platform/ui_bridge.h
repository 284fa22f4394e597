#pragma once
// Joins the interface toolkit to the renderer and the devices: canvases are painted
// onto the 2D overlay each frame, texts use the renderer's fonts, pictures in content
// are sprites over render textures, and pointers from Input reach the scene's event
// system. Navigation, submit and cancel are not fed: the game's menus take those
// from its own action events.
#include <memory>
#include <string>

#include "engine/render/font.h"
#include "engine/render/overlay.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_font.h"
#include "engine/ui/ui_painter.h"

namespace sb {

class World;

class OverlayPainter : public ui::UiPainter {
public:
    explicit OverlayPainter(Overlay& overlay) : overlay_(overlay) {}
    void begin(Vec2) override { depth_ = 0; }
    // A texture that is no render texture draws as plain vertex colours.
    void drawMesh(const ui::UiMesh& mesh, const std::shared_ptr<Asset>& texture) override;
    void pushClip(const ui::Rect& screenRect) override;
    void popClip() override;
    void end() override;

private:
    Overlay& overlay_;
    int depth_ = 0;
};

// A render font as the interface sees it; `size` is the pixel height of ascent to descent.
class RenderUiFont : public ui::UiFont {
public:
    explicit RenderUiFont(std::shared_ptr<Font> font) : font_(std::move(font)) {}
    bool glyph(char32_t codePoint, float size, ui::UiGlyph& out) const override;
    float ascent(float size) const override { return font_->ascent() * size / font_->bakedSize(); }
    float lineHeight(float size) const override { return font_->lineHeight() * size / font_->bakedSize(); }
    std::shared_ptr<Asset> atlas() const override { return font_->atlas(); }
    const Font& font() const { return *font_; }

private:
    std::shared_ptr<Font> font_;
};

// Makes the bundled font the interface's fallback; false (the fixed-advance font
// stays, and an error line is logged) when it cannot be read.
bool useDefaultUiFont();

// Paints the world's interface onto its overlay and feeds it pointers, from the next
// frame on. Once per world; later calls do nothing.
void installUiBridge(World& world);

}  // namespace sb

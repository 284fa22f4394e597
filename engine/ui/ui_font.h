#pragma once
// Fonts as the interface sees them: glyph boxes and advances at a pixel size, and the
// atlas texture the glyphs sit in. The renderer's font implements this.
#include <memory>
#include <string_view>

#include "engine/core/asset.h"
#include "engine/core/math.h"

namespace sb::ui {

struct UiGlyph {
    Vec2 min, max;       // box relative to the pen on the baseline, interface units
    Vec2 uvMin, uvMax;   // the glyph's top-left and bottom-right in the atlas, 0..1
    float advance = 0;   // pen movement, interface units
};

class UiFont : public Asset {
public:
    // False for a code point the font cannot show (the text skips it).
    virtual bool glyph(char32_t codePoint, float size, UiGlyph& out) const = 0;
    virtual float ascent(float size) const = 0;      // baseline to the top of a line
    virtual float lineHeight(float size) const = 0;  // baseline to baseline
    // The texture the glyphs' coordinates refer to; null draws plain quads.
    virtual std::shared_ptr<Asset> atlas() const { return nullptr; }

    // The font of texts that name none. Until one is set, a fixed-advance font.
    static const UiFont& fallback();
    static void setFallback(std::shared_ptr<UiFont> font);
};

// Every glyph `advanceRatio` x size wide and `size` tall; spaces too. For tests and headless runs.
class FixedAdvanceFont : public UiFont {
public:
    explicit FixedAdvanceFont(float advanceRatio = 0.5f) : ratio_(advanceRatio) {}
    bool glyph(char32_t codePoint, float size, UiGlyph& out) const override;
    float ascent(float size) const override { return size * 0.8f; }
    float lineHeight(float size) const override { return size; }

private:
    float ratio_;
};

// Decodes one UTF-8 code point at `i`, advancing it; malformed bytes read as U+FFFD.
char32_t nextCodePoint(std::string_view text, size_t& i);

}  // namespace sb::ui

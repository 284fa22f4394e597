/*
 * Holds the process-wide fallback font, the box metrics of the fixed-advance font, and the UTF-8
 * decoder.
 */
#include "engine/ui/ui_font.h"

namespace sb::ui {

namespace {
std::shared_ptr<UiFont>& fallbackSlot() {
    static std::shared_ptr<UiFont> font = std::make_shared<FixedAdvanceFont>();
    return font;
}
}  // namespace

const UiFont& UiFont::fallback() { return *fallbackSlot(); }

// Null restores a fixed-advance font. A reference taken earlier from fallback() lives on only
// while something else owns the old font.
void UiFont::setFallback(std::shared_ptr<UiFont> font) {
    fallbackSlot() = font ? std::move(font) : std::make_shared<FixedAdvanceFont>();
}

bool FixedAdvanceFont::glyph(char32_t codePoint, float size, UiGlyph& out) const {
    if (codePoint == '\n') return false;
    float w = size * ratio_;
    out.advance = w;
    out.min = {0, ascent(size) - size};
    out.max = {w, ascent(size)};
    out.uvMin = {0, 0};
    out.uvMax = {1, 1};
    return true;
}

// Needs i < s.size().
char32_t nextCodePoint(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i++);
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0 || i + size_t(extra) > s.size()) return 0xFFFD;
    char32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        unsigned char n = byte(i);
        // The offending byte is not consumed, so the next call starts on it. For E2 82 AC, cp goes
        // 2, 130, 8364 (U+20AC).
        if ((n & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (n & 0x3F);
        ++i;
    }
    return cp;
}

}  // namespace sb::ui

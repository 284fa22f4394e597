/*
 * Bakes characters 32 to 255 of a TrueType font into one 1024 x 512 alpha atlas and keeps each
 * one's place and metrics. load and the .ttf asset loader both end in fromMemory, and defaultFont
 * shares one result of load. nextCodepoint turns UTF-8 into code points of the kind glyph looks
 * up.
 */
#include "engine/render/font.h"

#include <stb/stb_truetype.h>

#include <cmath>
#include <iterator>

#include "engine/core/asset_loaders.h"
#include "engine/core/log.h"
#include "engine/core/whole_file.h"

namespace sb {

// i must be below s.size(), since the lead byte is read before any check.
uint32_t nextCodepoint(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return uint8_t(s[k]); };
    uint8_t b = byte(i);
    // The lead byte's high bits tell how many bytes follow; a stray continuation byte gives -1.
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + size_t(extra) > s.size() - 1) {
        ++i;
        return '?';
    }
    // Masks off the length bits: for C3 A9 this leaves 3, and the loop makes 3 << 6 | 0x29 = 233.
    uint32_t cp = extra == 0 ? b : b & (0x3f >> extra);
    for (int k = 1; k <= extra; ++k) {
        uint8_t c = byte(i + size_t(k));
        if ((c >> 6) != 2) {
            // Stops at the bad byte without consuming it, since it may begin the next character.
            i += size_t(k);
            return '?';
        }
        cp = (cp << 6) | (c & 0x3f);
    }
    i += size_t(extra) + 1;
    return cp;
}

std::shared_ptr<Font> Font::fromMemory(const std::vector<uint8_t>& ttf, const std::string& name, std::string& error) {
    stbtt_fontinfo info;
    if (ttf.empty() || stbtt_GetFontOffsetForIndex(ttf.data(), 0) < 0 || !stbtt_InitFont(&info, ttf.data(), 0)) {
        error = name + ": not a TrueType font";
        return nullptr;
    }
    auto f = std::make_shared<Font>();
    const int w = 1024, h = 512;
    std::vector<uint8_t> bitmap(size_t(w) * h);
    std::vector<stbtt_bakedchar> baked(kCount);
    int rows = stbtt_BakeFontBitmap(ttf.data(), 0, f->bakedSize_, bitmap.data(), w, h, int(kFirst), int(kCount), baked.data());
    if (rows == 0) {
        error = name + ": the glyphs do not fit the atlas";
        return nullptr;
    }
    // The same scale the bake uses, so the metrics below match the atlas glyphs.
    float scale = stbtt_ScaleForPixelHeight(&info, f->bakedSize_);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    f->ascent_ = float(ascent) * scale;
    // descent is normally negative, so subtracting it adds height; with no gap the result is the
    // baked size.
    f->lineHeight_ = float(ascent - descent + gap) * scale;
    for (uint32_t i = 0; i < kCount; ++i) {
        const stbtt_bakedchar& b = baked[i];
        Glyph& g = f->glyphs_[i];
        g.uvMin = {float(b.x0) / w, float(b.y0) / h};
        g.uvMax = {float(b.x1) / w, float(b.y1) / h};
        g.offset = {b.xoff, b.yoff};
        g.size = {float(b.x1 - b.x0), float(b.y1 - b.y0)};
        g.advance = b.xadvance;
    }
    f->atlas_ = Texture::alphaOnly(w, h, std::move(bitmap));
    f->setPath(name);
    return f;
}

std::shared_ptr<Font> Font::load(const std::string& path, std::string& error) {
    std::vector<uint8_t> data;
    if (!readWholeFile(path, data)) {
        error = path + ": cannot read the font file";
        return nullptr;
    }
    return fromMemory(data, path, error);
}

std::shared_ptr<Font> Font::defaultFont() {
    // Tried once, on first use; a failure is kept as null and not retried.
    static std::shared_ptr<Font> font = [] {
        std::string error;
        auto f = load(contentFile("fonts/DejaVuSans.ttf"), error);
        if (!f) logError("Font: ", error);
        return f;
    }();
    return font;
}

const Glyph& Font::glyph(uint32_t cp) const {
    // '?' is 63, inside the baked range, so the index below stays valid.
    if (cp < kFirst || cp >= kFirst + kCount) cp = '?';
    return glyphs_[cp - kFirst];
}

namespace {
// Runs during static initialisation; the constant exists only to make the registration happen.
[[maybe_unused]] const bool fontLoader = [] {
    registerAssetLoader(".ttf", [](const std::string& path, std::string& error) -> std::shared_ptr<Asset> {
        return Font::load(path, error);
    });
    return true;
}();
}  // namespace

}  // namespace sb

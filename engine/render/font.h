#pragma once
// TrueType fonts rasterised once into a glyph atlas (Latin-1), drawn at any size by
// scaling the atlas glyphs.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/asset.h"
#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace sb {

struct Glyph {
    Vec2 uvMin, uvMax;   // atlas region, top-left origin, 0..1
    Vec2 offset;         // from the pen on the baseline to the glyph's top-left, atlas pixels
    Vec2 size;           // atlas pixels
    float advance = 0;   // atlas pixels
};

class Font : public Asset {
public:
    // Null with `error` naming the file when it is no usable TrueType font.
    static std::shared_ptr<Font> load(const std::string& path, std::string& error);
    static std::shared_ptr<Font> fromMemory(const std::vector<uint8_t>& ttf, const std::string& name, std::string& error);
    // The bundled DejaVu Sans; null (and an error line) when the file is missing.
    static std::shared_ptr<Font> defaultFont();

    float bakedSize() const { return bakedSize_; }       // atlas glyph height, pixels
    float ascent() const { return ascent_; }             // at the baked size, pixels
    float lineHeight() const { return lineHeight_; }     // at the baked size, pixels
    const Glyph& glyph(uint32_t codepoint) const;        // '?' for characters outside Latin-1
    const std::shared_ptr<Texture>& atlas() const { return atlas_; }

private:
    static constexpr uint32_t kFirst = 32, kCount = 224;
    float bakedSize_ = 48, ascent_ = 0, lineHeight_ = 0;
    std::array<Glyph, kCount> glyphs_{};
    std::shared_ptr<Texture> atlas_;
};

// Decodes the next UTF-8 code point of `s` at `i`, advancing `i`; bad bytes read as '?'.
uint32_t nextCodepoint(std::string_view s, size_t& i);

}  // namespace sb

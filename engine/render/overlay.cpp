#include "engine/render/overlay.h"

#include <algorithm>

#include "engine/core/log.h"

namespace sb {

Rect Rect::intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.right(), b.right()), y1 = std::min(a.bottom(), b.bottom());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void Overlay::beginFrame(Vec2 screenSize) {
    screenSize_ = screenSize;
    quads_.clear();
    clips_.clear();
    if (!clipStack_.empty()) {
        logError("Overlay: ", clipStack_.size(), " clip rectangle(s) left open last frame");
        clipStack_.clear();
    }
}

void Overlay::drawSprite(std::shared_ptr<Texture> texture, Rect rect, Rect uv, Color tint) {
    if (rect.width <= 0 || rect.height <= 0 || tint.a <= 0) return;
    int clip = clipStack_.empty() ? -1 : clipStack_.back();
    if (clip >= 0 && (clips_[size_t(clip)].width <= 0 || clips_[size_t(clip)].height <= 0)) return;
    quads_.push_back({std::move(texture), rect, uv, tint, clip});
}

void Overlay::drawSprite(const Sprite& sprite, Rect rect, Color tint) {
    auto texture = Texture::forImage(sprite.image);
    if (!texture) return;
    float w = float(std::max(1, texture->width())), h = float(std::max(1, texture->height()));
    drawSprite(std::move(texture), rect, {sprite.rectMin.x / w, sprite.rectMin.y / h, sprite.rectSize.x / w, sprite.rectSize.y / h},
               tint);
}

void Overlay::drawText(const Font& font, std::string_view utf8, Vec2 topLeft, float size, Color color) {
    float scale = size / font.lineHeight();
    float penX = topLeft.x;
    float baseline = topLeft.y + font.ascent() * scale;
    for (size_t i = 0; i < utf8.size();) {
        uint32_t cp = nextCodepoint(utf8, i);
        if (cp == '\n') {
            penX = topLeft.x;
            baseline += size;
            continue;
        }
        const Glyph& g = font.glyph(cp);
        if (g.size.x > 0 && g.size.y > 0)
            drawSprite(font.atlas(),
                       {penX + g.offset.x * scale, baseline + g.offset.y * scale, g.size.x * scale, g.size.y * scale},
                       {g.uvMin.x, g.uvMin.y, g.uvMax.x - g.uvMin.x, g.uvMax.y - g.uvMin.y}, color);
        penX += g.advance * scale;
    }
}

Vec2 Overlay::measureText(const Font& font, std::string_view utf8, float size) {
    if (utf8.empty()) return {0, 0};
    float scale = size / font.lineHeight();
    float widest = 0, line = 0;
    int lines = 1;
    for (size_t i = 0; i < utf8.size();) {
        uint32_t cp = nextCodepoint(utf8, i);
        if (cp == '\n') {
            widest = std::max(widest, line);
            line = 0;
            ++lines;
            continue;
        }
        line += font.glyph(cp).advance * scale;
    }
    return {std::max(widest, line), float(lines) * size};
}

void Overlay::pushClip(Rect rect) {
    if (!clipStack_.empty()) rect = Rect::intersect(rect, clips_[size_t(clipStack_.back())]);
    clips_.push_back(rect);
    clipStack_.push_back(int(clips_.size() - 1));
}

void Overlay::popClip() {
    if (clipStack_.empty()) {
        logError("Overlay: popClip without a matching pushClip");
        return;
    }
    clipStack_.pop_back();
}

int Overlay::batchCount() const {
    int n = 0;
    for (size_t i = 0; i < quads_.size(); ++i)
        if (i == 0 || quads_[i].texture != quads_[i - 1].texture || quads_[i].clip != quads_[i - 1].clip) ++n;
    return n;
}

}  // namespace sb

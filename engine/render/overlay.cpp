/*
 * Collects a frame's interface drawing into lists and groups it into batches. Sprites, rectangles
 * and text all end up as quads, triangle meshes go to a second list, and each entry records the
 * clip on top of the stack when it was drawn. beginFrame() empties everything first; batches()
 * merges both lists back into call order, using the quad count each mesh stored.
 */
#include "engine/render/overlay.h"

#include <algorithm>

#include "engine/core/log.h"

namespace sb {

OverlayRect OverlayRect::intersect(const OverlayRect& a, const OverlayRect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.right(), b.right()), y1 = std::min(a.bottom(), b.bottom());
    // Rectangles that do not meet get size 0, never a negative one: spans 0..10 and 20..30 give x0
    // = 20, x1 = 10, width 0. The draw calls skip everything under such a clip.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void Overlay::beginFrame(Vec2 screenSize) {
    screenSize_ = screenSize;
    quads_.clear();
    meshes_.clear();
    clips_.clear();
    if (!clipStack_.empty()) {
        logError("Overlay: ", clipStack_.size(), " clip rectangle(s) left open last frame");
        clipStack_.clear();
    }
}

void Overlay::drawSprite(std::shared_ptr<Texture> texture, OverlayRect rect, OverlayRect uv, Color tint) {
    if (rect.width <= 0 || rect.height <= 0 || tint.a <= 0) return;
    int clip = clipStack_.empty() ? -1 : clipStack_.back();
    // A quad under an empty clip is dropped here, so it cannot split a batch.
    if (clip >= 0 && (clips_[size_t(clip)].width <= 0 || clips_[size_t(clip)].height <= 0)) return;
    quads_.push_back({std::move(texture), rect, uv, tint, clip});
}

void Overlay::drawSprite(const ui::Sprite& sprite, OverlayRect rect, Color tint) {
    auto texture = std::dynamic_pointer_cast<Texture>(sprite.texture());
    if (!texture) return;
    Vec2 a = sprite.uvMin(), b = sprite.uvMax();
    drawSprite(std::move(texture), rect, {a.x, a.y, b.x - a.x, b.y - a.y}, tint);
}

void Overlay::drawText(const Font& font, std::string_view utf8, Vec2 topLeft, float size, Color color) {
    // Size 24 with a line height of 48 scales the font's units by 0.5; the baseline then sits the
    // scaled ascent below the line's top.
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
            // A trailing newline counts too: "a\n" measures two lines, 2 * size high.
            ++lines;
            continue;
        }
        line += font.glyph(cp).advance * scale;
    }
    return {std::max(widest, line), float(lines) * size};
}

void Overlay::pushClip(OverlayRect rect) {
    if (!clipStack_.empty()) rect = OverlayRect::intersect(rect, clips_[size_t(clipStack_.back())]);
    // Clips stay in this list after popClip(), since quads and meshes hold indices into it; only
    // the stack shrinks.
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

void Overlay::drawMesh(std::shared_ptr<Texture> texture, std::vector<OverlayVertex> vertices, std::vector<uint32_t> indices) {
    if (indices.size() < 3 || vertices.empty()) return;
    for (uint32_t i : indices)
        if (i >= vertices.size()) {
            logError("Overlay: mesh index ", i, " past its ", vertices.size(), " vertices; mesh dropped");
            return;
        }
    int clip = clipStack_.empty() ? -1 : clipStack_.back();
    if (clip >= 0 && (clips_[size_t(clip)].width <= 0 || clips_[size_t(clip)].height <= 0)) return;
    meshes_.push_back({std::move(texture), std::move(vertices), std::move(indices), clip, quads_.size()});
}

std::vector<OverlayBatch> Overlay::batches() const {
    std::vector<OverlayBatch> out;
    size_t q = 0, m = 0;
    while (q < quads_.size() || m < meshes_.size()) {
        // With three quads and a mesh drawn after the second, afterQuads is 2: the runs are quads
        // [0, 2), meshes [0, 1), quads [2, 3), even if all the quads share a texture and clip.
        if (m < meshes_.size() && meshes_[m].afterQuads <= q) {
            OverlayBatch b{true, m, m, meshes_[m].texture.get(), meshes_[m].clip};
            while (m < meshes_.size() && meshes_[m].afterQuads <= q && meshes_[m].texture.get() == b.texture &&
                   meshes_[m].clip == b.clip)
                ++m;
            b.end = m;
            out.push_back(b);
        } else {
            // Quads may run only up to the next mesh's mark; going past it would paint later quads
            // underneath that mesh.
            size_t limit = m < meshes_.size() ? meshes_[m].afterQuads : quads_.size();
            OverlayBatch b{false, q, q, quads_[q].texture.get(), quads_[q].clip};
            while (q < limit && quads_[q].texture.get() == b.texture && quads_[q].clip == b.clip) ++q;
            b.end = q;
            out.push_back(b);
        }
    }
    return out;
}

}  // namespace sb

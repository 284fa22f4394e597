/*
 * Breaks a string into lines and builds one quad for each visible glyph. populateMesh picks a size
 * with drawnSize, splits the text with linesAt and walks down the lines. Measuring and drawing
 * step through code points the same way and skip glyphs the font lacks, so alignment matches what
 * is drawn. Setters mark the graphic dirty for a rebuild.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/ui_system.h"

namespace sb::ui {

[[maybe_unused]] static const auto textType = registerComponent<Text>("Text");

void Text::setText(std::string t) {
    // Setting the same text every frame therefore causes no rebuild.
    if (t == text_) return;
    text_ = std::move(t);
    setDirty();
}

void Text::setFontSize(int size) {
    fontSize_ = size;
    setDirty();
}

void Text::setFont(std::shared_ptr<UiFont> f) {
    font_ = AssetRef<UiFont>(std::move(f));
    setDirty();
}

const UiFont& Text::font() const { return font_ ? *font_.get() : UiFont::fallback(); }

// nextCodePoint moves i forward, which is why the loop has no step of its own.
float Text::lineWidth(std::string_view line, float size) const {
    const UiFont& f = font();
    float w = 0;
    UiGlyph g;
    for (size_t i = 0; i < line.size();)
        if (f.glyph(nextCodePoint(line, i), size, g)) w += g.advance;
    return w;
}

std::vector<std::string> Text::lines(float width) const { return linesAt(width, float(fontSize_)); }

// Empty text gives one empty line, and a trailing line break adds another. Paragraphs that fit are
// kept unchanged, spaces included.
std::vector<std::string> Text::linesAt(float width, float size) const {
    auto lineWidth = [&](std::string_view line) { return this->lineWidth(line, size); };
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t nl = text_.find('\n', start);
        std::string_view para = std::string_view(text_).substr(start, nl == std::string::npos ? nl : nl - start);
        if (!wrap_ || lineWidth(para) <= width) {
            out.emplace_back(para);
        } else {
            // Greedy by words; a word wider than the line gets a line of its own.
            std::string line;
            size_t i = 0;
            while (i < para.size()) {
                size_t sp = para.find(' ', i);
                std::string_view word = para.substr(i, sp == std::string_view::npos ? sp : sp - i);
                std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
                // The test for an empty line lets an overlong word through; otherwise an empty
                // line would be pushed before it.
                if (!line.empty() && lineWidth(candidate) > width) {
                    out.push_back(line);
                    // The space at the break is dropped, so the new line starts with the word.
                    line = std::string(word);
                } else {
                    line = candidate;
                }
                if (sp == std::string_view::npos) break;
                i = sp + 1;
            }
            out.push_back(line);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return out;
}

// The widest paragraph without wrapping, at the unscaled font size.
float Text::preferredWidth() const {
    float w = 0;
    size_t start = 0;
    while (true) {
        size_t nl = text_.find('\n', start);
        w = std::max(w, lineWidth(std::string_view(text_).substr(start, nl == std::string::npos ? nl : nl - start),
                                  float(fontSize_)));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return w;
}

float Text::preferredHeight() const {
    // Counts only written line breaks, since no width is given to wrap against.
    size_t n = size_t(std::count(text_.begin(), text_.end(), '\n')) + 1;
    return font().lineHeight(float(fontSize_)) * lineSpacing_ * float(n);
}

bool Text::fitsAt(float size, const Rect& rect) const {
    const std::vector<std::string> ls = linesAt(rect.width, size);
    // Half a unit of slack keeps rounding errors from rejecting a size that just fits.
    if (font().lineHeight(size) * lineSpacing_ * float(ls.size()) > rect.height + 0.5f) return false;
    // Wrapping does not split words, so a long word, or a line with wrapping off, can still be too
    // wide.
    for (const std::string& l : ls)
        if (lineWidth(l, size) > rect.width + 0.5f) return false;
    return true;
}

// With a size of 20 and a scale of 1.5 it tries 30, 29 and so on to 21, then settles for 20 even
// if that does not fit. A scale below 1 skips the loop and also gives the base size.
float Text::drawnSize(const Rect& rect) const {
    const float base = float(fontSize_);
    const float scale = UiSystem::of(world()).textScale();
    if (scale == 1 || text_.empty()) return base;
    // Whole interface units down from the scaled size: a few layouts, only on rebuilds.
    for (float size = std::round(base * scale); size > base; size -= 1)
        if (fitsAt(size, rect)) return size;
    return base;
}

void Text::populateMesh(UiMesh& mesh, const Rect& rect) {
    if (text_.empty()) return;
    const UiFont& f = font();
    const float size = drawnSize(rect);
    float step = f.lineHeight(size) * lineSpacing_;
    std::vector<std::string> ls = linesAt(rect.width, size);
    Vec2 align = anchorFraction(alignment_);
    float blockHeight = step * float(ls.size());
    // Here y runs up: an align.y of 1 puts the block at the top and 0 at the bottom. A block 40
    // high in a rectangle of 100 at 0.5 starts 30 below the top.
    float top = rect.y + rect.height - (rect.height - blockHeight) * (1 - align.y);
    float baseline = top - f.ascent(size);
    UiGlyph g;
    for (const std::string& line : ls) {
        // Each line is aligned by its own width.
        float x = rect.x + (rect.width - lineWidth(line, size)) * align.x;
        for (size_t i = 0; i < line.size();) {
            if (!f.glyph(nextCodePoint(line, i), size, g)) continue;
            auto v = [&](float px, float py, float u, float w) {
                return UiVertex{{x + px, baseline + py}, {u, w}, color_};
            };
            // Glyphs without an area, such as a space, add no quad but still advance x.
            if (g.max.x > g.min.x && g.max.y > g.min.y)
                // The glyph's bottom corners take the atlas's lower (larger v) edge.
                mesh.addQuad(v(g.min.x, g.min.y, g.uvMin.x, g.uvMax.y), v(g.max.x, g.min.y, g.uvMax.x, g.uvMax.y),
                             v(g.max.x, g.max.y, g.uvMax.x, g.uvMin.y), v(g.min.x, g.max.y, g.uvMin.x, g.uvMin.y));
            x += g.advance;
        }
        baseline -= step;
    }
}

}  // namespace sb::ui

#pragma once
// A text label: UTF-8 text laid out in its rectangle, one quad per glyph.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_font.h"

namespace sb::ui {

class Text : public Graphic {
public:
    template <class Visit> void fields(Visit& v) {
        Graphic::fields(v);
        v("text", text_);
        v("font", font_);
        v("fontSize", fontSize_);
        v("alignment", alignment_);
        v("wrap", wrap_);
        v("lineSpacing", lineSpacing_);
    }

    const std::string& text() const { return text_; }
    void setText(std::string t);
    int fontSize() const { return fontSize_; }
    void setFontSize(int size);
    TextAnchor alignment() const { return alignment_; }
    void setAlignment(TextAnchor a) { alignment_ = a; setDirty(); }
    // Breaks lines at spaces to stay inside the rectangle's width.
    bool wrap() const { return wrap_; }
    void setWrap(bool on) { wrap_ = on; setDirty(); }
    float lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(float s) { lineSpacing_ = s; setDirty(); }
    void setFont(std::shared_ptr<UiFont> f);
    const UiFont& font() const;

    // The lines as laid out for a width (wrapping only when wrap is on).
    std::vector<std::string> lines(float width) const;
    // Size without wrapping: the widest line, and every line's height.
    float preferredWidth() const;
    float preferredHeight() const;
    // The size drawn in a rectangle: fontSize times the interface's text scale, brought
    // back toward fontSize as far as needed for the text to fit (never below fontSize).
    float drawnSize(const Rect& rect) const;
    // Whether the text laid out at a size stays inside the rectangle.
    bool fitsAt(float size, const Rect& rect) const;

    std::shared_ptr<Asset> texture() const override { return font().atlas(); }

protected:
    void populateMesh(UiMesh& mesh, const Rect& rect) override;

private:
    float lineWidth(std::string_view line, float size) const;
    std::vector<std::string> linesAt(float width, float size) const;

    std::string text_;
    AssetRef<UiFont> font_;
    int fontSize_ = 24;            // interface units
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool wrap_ = true;
    float lineSpacing_ = 1;        // times the font's line height
};

}  // namespace sb::ui

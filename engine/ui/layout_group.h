#pragma once
// Places the active children of its object in a column, a row or a grid, and can size
// its own rectangle to fit them. Children are anchored to the container's top-left.
#include <span>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/math.h"
#include "engine/ui/ui_types.h"

namespace sb::ui {

enum class LayoutKind { Vertical, Horizontal, Grid };
inline std::span<const EnumEntry> enumNames(LayoutKind*) {
    static constexpr EnumEntry e[] = {{"Vertical", 0}, {"Horizontal", 1}, {"Grid", 2}};
    return e;
}

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;  // interface units
    template <class Visit> void fields(Visit& v) {
        v("left", left);
        v("right", right);
        v("top", top);
        v("bottom", bottom);
    }
};

class LayoutGroup : public Component {
public:
    LayoutKind layout = LayoutKind::Vertical;
    Padding padding;
    float spacing = 0;                 // between children of a column or row, interface units
    Vec2 cellSize{100.0f, 100.0f};     // grid cells
    Vec2 cellSpacing;                  // between grid cells
    int columns = 0;                   // grid: 0 fits as many as the width allows
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool controlChildWidth = false;    // a column's children take its inner width
    bool controlChildHeight = false;   // a row's children take its inner height
    bool fitWidth = false;             // size the container to its content
    bool fitHeight = false;

    template <class Visit> void fields(Visit& v) {
        v("layout", layout);
        v("padding", padding);
        v("spacing", spacing);
        v("cellSize", cellSize);
        v("cellSpacing", cellSpacing);
        v("columns", columns);
        v("childAlignment", childAlignment);
        v("controlChildWidth", controlChildWidth);
        v("controlChildHeight", controlChildHeight);
        v("fitWidth", fitWidth);
        v("fitHeight", fitHeight);
    }

    // Sizes the container (when fitting) and places the children now. The interface
    // calls it before drawing and hit testing.
    void apply();
    // The size the content needs, padding included.
    Vec2 contentSize() const;

private:
    Vec2 contentSize(const Rect& own, const std::vector<Vec2>& childSizes) const;
    int gridColumns(float innerWidth, size_t count) const;
};

}  // namespace sb::ui

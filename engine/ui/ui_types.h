#pragma once
// Plain types shared by the user-interface toolkit: rectangles, meshes, alignment.
//
// Interface space, inside canvases: x right, y up. Screen points are window pixels
// from the top-left corner, y down, as the devices and the 2D overlay have them;
// a canvas's matrix does the flip.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/math.h"

namespace sb::ui {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // x, y: the smallest corner (bottom-left in interface space)

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    static Rect fromMinMax(Vec2 mn, Vec2 mx) { return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y}; }

    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges count as inside, so two touching buttons share their border.
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    // A point given as a fraction of the size (0,0 the smallest corner).
    Vec2 at(Vec2 fraction) const { return {x + width * fraction.x, y + height * fraction.y}; }
    bool operator==(const Rect&) const = default;
};

struct UiVertex {
    Vec2 position;  // interface units in the graphic's own rectangle space (or pixels once painted)
    Vec2 uv;        // 0..1, top-left origin
    Color color;
};

// Triangles over a vertex stream; what graphics build and mesh effects modify.
struct UiMesh {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;

    void clear() { vertices.clear(); indices.clear(); }
    // Corners counter-clockwise from bottom-left.
    void addQuad(const UiVertex& bl, const UiVertex& br, const UiVertex& tr, const UiVertex& tl);
};

// Nine anchor points of a box, used to align text and layout content.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                        LowerLeft, LowerCenter, LowerRight };
inline std::span<const EnumEntry> enumNames(TextAnchor*) {
    static constexpr EnumEntry e[] = {{"UpperLeft", 0},  {"UpperCenter", 1}, {"UpperRight", 2},
                                      {"MiddleLeft", 3}, {"MiddleCenter", 4}, {"MiddleRight", 5},
                                      {"LowerLeft", 6},  {"LowerCenter", 7}, {"LowerRight", 8}};
    return e;
}
// 0 left / bottom, 0.5 centre, 1 right / top.
Vec2 anchorFraction(TextAnchor a);

}  // namespace sb::ui

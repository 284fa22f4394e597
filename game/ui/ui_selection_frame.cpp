/*
 * Draws a hollow rim just inside the given rectangle and a glow outside it that fades to fully
 * transparent. Both come from the same four-sided band helper, so the middle is left unpainted.
 * The glow is added to the mesh first and the rim after it.
 */
#include "game/ui/ui_selection_frame.h"

#include "engine/core/component_registry.h"

[[maybe_unused]] static const auto uiSelectionFrameType = sb::registerComponent<UISelectionFrame>("UISelectionFrame");

namespace {

// A band between two rectangles, one quad per side, each corner of a side coloured
// by the rectangle it lies on.
void band(sb::ui::UiMesh& mesh, const sb::ui::Rect& inner, const sb::ui::Rect& outer, sb::Color in, sb::Color out) {
    auto v = [](sb::Vec2 p, sb::Color c) { return sb::ui::UiVertex{p, {0.5f, 0.5f}, c}; };
    const sb::Vec2 i0 = inner.min(), i1 = inner.max(), o0 = outer.min(), o1 = outer.max();
    // Each side is a trapezoid that shares its slanted corner edges with its neighbours, so the
    // translucent quads meet without overlapping.
    mesh.addQuad(v(o0, out), v({o1.x, o0.y}, out), v({i1.x, i0.y}, in), v(i0, in));              // bottom
    mesh.addQuad(v({i0.x, i1.y}, in), v(i1, in), v(o1, out), v({o0.x, o1.y}, out));              // top
    mesh.addQuad(v(o0, out), v(i0, in), v({i0.x, i1.y}, in), v({o0.x, o1.y}, out));              // left
    mesh.addQuad(v({i1.x, i0.y}, in), v({o1.x, o0.y}, out), v(o1, out), v(i1, in));              // right
}

// A negative amount shrinks the rectangle: x 0 and width 100 grown by -4 give x 4 and width 92.
sb::ui::Rect grown(const sb::ui::Rect& r, float by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }

}  // namespace

void UISelectionFrame::populateMesh(sb::ui::UiMesh& mesh, const sb::ui::Rect& rect) {
    sb::Color clear = color_;
    clear.a = 0;
    sb::Color halo = color_;
    halo.a *= 0.45f;
    if (glow > 0) band(mesh, rect, grown(rect, glow), halo, clear);
    if (thickness > 0) band(mesh, grown(rect, -thickness), rect, color_, color_);
}

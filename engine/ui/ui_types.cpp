/*
 * Appends quads as two triangles sharing a diagonal, and maps anchors to box fractions.
 */
#include "engine/ui/ui_types.h"

namespace sb::ui {

void UiMesh::addQuad(const UiVertex& bl, const UiVertex& br, const UiVertex& tr, const UiVertex& tl) {
    auto base = uint32_t(vertices.size());
    vertices.insert(vertices.end(), {bl, br, tr, tl});
    indices.insert(indices.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
}

Vec2 anchorFraction(TextAnchor a) {
    // Relies on the enum's row order: MiddleRight is 5, column 2 and row 1, giving {1, 0.5}.
    int i = int(a);
    return {float(i % 3) * 0.5f, 1.0f - float(i / 3) * 0.5f};
}

}  // namespace sb::ui

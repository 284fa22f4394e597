/*
 * Replaces a graphic's mesh with tinted, shifted copies followed by the original vertices. The
 * default settings give one shadow and eight rim copies, so the new mesh is 10 times the size of
 * the old.
 */
#include "game/ui/ui_outline.h"

#include <vector>

#include "engine/core/component_registry.h"

[[maybe_unused]] static const auto uiOutlineType = sb::registerComponent<UIOutline>("UIOutline");

void UIOutline::modifyMesh(sb::ui::UiMesh& mesh) {
    std::vector<sb::Vec2> offsets;
    if (shadowOffset.x != 0 || shadowOffset.y != 0) offsets.push_back(shadowOffset);
    if (effectDistance > 0) {
        // The factor is about 1/√2, which puts the diagonal copies as far out as the straight
        // ones: at distance 2, k is about 1.41.
        const float d = effectDistance, k = effectDistance * 0.7071f;
        offsets.insert(offsets.end(), {{d, 0}, {-d, 0}, {0, d}, {0, -d}, {k, k}, {-k, k}, {k, -k}, {-k, -k}});
    }
    if (offsets.empty() || mesh.vertices.empty()) return;

    sb::ui::UiMesh out;
    out.vertices.reserve(mesh.vertices.size() * (offsets.size() + 1));
    out.indices.reserve(mesh.indices.size() * (offsets.size() + 1));
    auto append = [&](sb::Vec2 offset, bool copy) {
        // Indices count from the start of their own copy, so they are shifted by the vertices
        // already written: for a 4-vertex quad, index 0 of the second copy becomes 4.
        const auto base = uint32_t(out.vertices.size());
        for (sb::ui::UiVertex v : mesh.vertices) {
            v.position += offset;
            if (copy) v.color = sb::Color{effectColor.r, effectColor.g, effectColor.b, effectColor.a * v.color.a};
            out.vertices.push_back(v);
        }
        for (uint32_t i : mesh.indices) out.indices.push_back(base + i);
    };
    for (sb::Vec2 o : offsets) append(o, true);
    append({0, 0}, false);
    mesh = std::move(out);
}

#include "game/ui/oru_gradient.h"

#include "engine/core/component_registry.h"

[[maybe_unused]] static const auto oruGradientType = sb::registerComponent<OruGradient>("OruGradient");

void OruGradient::modifyMesh(sb::ui::UiMesh& mesh) {
    auto& vs = mesh.vertices;
    if (vs.empty()) return;
    auto along = [this](const sb::ui::UiVertex& v) {
        return GradientType == Type::Vertical ? v.position.y : v.position.x;
    };
    float mn = along(vs.front()), mx = mn;
    for (size_t i = vs.size() - 1; i >= 1; --i) {
        const float c = along(vs[i]);
        if (c > mx) mx = c;
        else if (c < mn) mn = c;
    }
    // A flat mesh (every vertex at one coordinate) has no extent to spread over: it
    // takes the colour its Offset gives the top.
    const float scale = mx > mn ? 1 / (mx - mn) : 0;
    for (auto& v : vs) {
        const float t = mx > mn ? (along(v) - mn) * scale - Offset : 1 - Offset;
        v.color = sb::Color::lerp(EndColor, StartColor, t);
    }
}

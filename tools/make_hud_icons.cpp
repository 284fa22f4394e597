// Paints the HUD's small pictures from code and writes them with their sprite files
// under content/ui/HUD/: the coin of the coin read-out, the shading of the health bars
// and the shade behind the top of the screen. The same build always paints the same
// pixels.
//
//   make_hud_icons [--out DIR]     write (DIR defaults to the content folder's ui/HUD/)
//   make_hud_icons --check [DIR]   compare with what is there; exit 1 on any difference
//
// The bar and shade pictures are white or black with opacity: an Image's colour tints them.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/math.h"
#include "tools/picture_painter.h"

namespace {

using painter::Painted;
using painter::smooth;

// Inside a five-pointed star of outer radius 1 pointing up (y down), by the crossing rule
// over its ten corners.
bool inStar(float x, float y) {
    constexpr float kPi = 3.14159265f, inner = 0.45f;
    sb::Vec2 corners[10];
    for (int i = 0; i < 10; ++i) {
        const float a = float(i) * kPi / 5, r = i % 2 ? inner : 1.0f;
        corners[i] = {r * std::sin(a), -r * std::cos(a)};
    }
    bool inside = false;
    for (int i = 0, j = 9; i < 10; j = i++) {
        const sb::Vec2 a = corners[i], b = corners[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

// A gold coin seen face on: a dark rim, a groove, a raised star, light from the top left.
sb::Color coin(float x, float y) {
    const float dx = x - 0.5f, dy = y - 0.5f, r = std::sqrt(dx * dx + dy * dy) * 2;  // 0 centre, 1 edge
    if (r > 1) return {0, 0, 0, 0};
    const float light = -(dx + dy) * 1.4f;  // from the top left
    sb::Color c = r > 0.84f ? sb::Color{0.66f + 0.25f * light, 0.42f + 0.18f * light, 0.08f, 1}
                            : sb::Color{0.97f + 0.08f * light, 0.77f + 0.12f * light, 0.27f + 0.1f * light, 1};
    if (r > 0.62f && r < 0.7f) c = sb::Color{0.76f, 0.5f, 0.11f, 1};
    if (inStar(dx / 0.27f, dy / 0.27f)) {
        // Its lit and shaded halves.
        c = dx - dy < 0 ? sb::Color{1.0f, 0.93f, 0.6f, 1} : sb::Color{0.8f, 0.54f, 0.13f, 1};
    }
    c.r = std::clamp(c.r, 0.0f, 1.0f), c.g = std::clamp(c.g, 0.0f, 1.0f), c.b = std::clamp(c.b, 0.0f, 1.0f);
    return c;
}

// Light at the top with a shine band, darker toward the bottom edge.
sb::Color barGloss(float, float y) {
    float v = 1.0f - 0.38f * smooth(0.35f, 1.0f, y);
    if (y > 0.08f && y < 0.32f) v = std::min(1.0f, v + 0.1f);
    if (y > 0.92f) v *= 0.7f;
    return {v, v, v, 1};
}

// Dark at the top of the screen, fading out downward.
sb::Color topShade(float, float y) { return {0.02f, 0.03f, 0.06f, 0.62f * std::pow(1 - y, 1.6f)}; }

std::vector<Painted> pictures() {
    return {{"ui/HUD", "Coin", 64, 64, 100, coin},
            {"ui/HUD", "BarGloss", 4, 32, 100, barGloss},
            {"ui/HUD", "TopShade", 4, 64, 100, topShade}};
}

}  // namespace

int main(int argc, char** argv) { return painter::run(argc, argv, "make_hud_icons", "ui/HUD", pictures()); }

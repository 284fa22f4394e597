// Paints the menus' small pictures from code and writes them with their sprite files
// under content/ui/Menu/: the padlock of a locked level, the sound switch's two
// speakers and the settings arrows. The same build always paints the same pixels.
//
//   make_menu_icons [--out DIR]     write (DIR defaults to the content folder's ui/Menu/)
//   make_menu_icons --check [DIR]   compare with what is there; exit 1 on any difference
//
// They are white with opacity, so an Image's colour tints them.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/math.h"
#include "tools/picture_painter.h"

namespace {

using painter::Painted;

constexpr sb::Color kClear{1, 1, 1, 0}, kWhite{1, 1, 1, 1};

bool inRoundedBox(float x, float y, float x0, float y0, float x1, float y1, float r) {
    const float cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r && x >= x0 && x <= x1 && y >= y0 && y <= y1;
}

// A closed padlock: a rounded body with a keyhole, and a shackle ring above it.
sb::Color padlock(float x, float y) {
    const float dx = x - 0.5f, dy = y - 0.4f, r = std::sqrt(dx * dx + dy * dy);
    const bool shackle = y < 0.48f && r > 0.15f && r < 0.25f;
    const bool body = inRoundedBox(x, y, 0.16f, 0.44f, 0.84f, 0.92f, 0.08f);
    const float kx = x - 0.5f, ky = y - 0.63f;
    const bool keyhole = kx * kx + ky * ky < 0.07f * 0.07f || (std::fabs(kx) < 0.03f && y > 0.63f && y < 0.8f);
    if (body && !keyhole) return kWhite;
    return shackle ? kWhite : kClear;
}

// A speaker: a box and a cone pointing right.
bool speaker(float x, float y) {
    const float dy = std::fabs(y - 0.5f);
    if (x >= 0.1f && x <= 0.28f && dy <= 0.13f) return true;
    return x > 0.28f && x <= 0.52f && dy <= 0.13f + (x - 0.28f) * 1.1f;
}

// The speaker with two sound waves.
sb::Color soundOn(float x, float y) {
    if (speaker(x, y)) return kWhite;
    const float dx = x - 0.5f, dy = y - 0.5f, r = std::sqrt(dx * dx + dy * dy);
    const bool inFront = dx > 0 && std::fabs(dy) < dx * 1.25f;
    if (inFront && ((r > 0.14f && r < 0.21f) || (r > 0.28f && r < 0.35f))) return kWhite;
    return kClear;
}

// The speaker crossed out.
sb::Color soundOff(float x, float y) {
    if (speaker(x, y)) return kWhite;
    const float u = x - 0.75f, v = y - 0.5f;
    const bool inCross = std::fabs(u) < 0.15f && std::fabs(v) < 0.15f;
    if (inCross && (std::fabs(u - v) < 0.045f || std::fabs(u + v) < 0.045f)) return kWhite;
    return kClear;
}

// A solid triangle pointing right (or left), with rounded-looking soft edges from the sampling.
sb::Color arrow(float x, float y, bool right) {
    const float px = right ? x : 1 - x;
    const float half = 0.36f * (1 - (px - 0.22f) / 0.58f);
    return px >= 0.22f && px <= 0.8f && std::fabs(y - 0.5f) <= half ? kWhite : kClear;
}

std::vector<Painted> pictures() {
    return {{"ui/Menu", "Padlock", 64, 64, 100, padlock},
            {"ui/Menu", "SoundOn", 64, 64, 100, soundOn},
            {"ui/Menu", "SoundOff", 64, 64, 100, soundOff},
            {"ui/Menu", "ArrowLeft", 64, 64, 100, [](float x, float y) { return arrow(x, y, false); }},
            {"ui/Menu", "ArrowRight", 64, 64, 100, [](float x, float y) { return arrow(x, y, true); }}};
}

}  // namespace

int main(int argc, char** argv) { return painter::run(argc, argv, "make_menu_icons", "ui/Menu", pictures()); }

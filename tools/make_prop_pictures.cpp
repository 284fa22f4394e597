// Paints the props' pictures from code and writes them under content/Levels/Props/Pictures/:
// the soft round blob shadow laid under every character, and the wood and canvas the
// crates, barrels and the training dummy are covered with. The wood and canvas are light
// and nearly grey, so each material's colour gives the hue. The same build always paints
// the same pixels.
//
//   make_prop_pictures [--out DIR]     write (DIR defaults to the content folder's Levels/Props/Pictures/)
//   make_prop_pictures --check [DIR]   compare with what is there; exit 1 on any difference
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "tools/picture_painter.h"

namespace {

using painter::Painted;
using painter::smooth;

constexpr float kPi = 3.14159265f;

// A fixed pseudo-random value in 0..1 for a whole number.
float hash(int n) {
    uint32_t h = uint32_t(n) * 2654435761u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return float(h & 0xffffff) / float(0xffffff);
}

sb::Color grey(float v, float a = 1) {
    v = std::clamp(v, 0.0f, 1.0f);
    // A little warmer in the lights, so tinted wood does not look dusty.
    return {v, v * 0.97f, v * 0.93f, a};
}

// Wavy lines along `along`, crossing `across`: the grain of a board.
float grain(float along, float across, int board) {
    const float wobble = 0.02f * std::sin(along * 2 * kPi * (1.5f + hash(board)) + 6 * hash(board + 7));
    const float lines = std::sin((across + wobble) * 2 * kPi * 9 + 3 * hash(board + 3));
    return 0.07f * lines * lines;
}

// Black: an even core, its opacity falling smoothly from a fifth of the way out to nothing at the rim.
sb::Color blobShadow(float x, float y) {
    const float dx = x - 0.5f, dy = y - 0.5f, r = std::sqrt(dx * dx + dy * dy) * 2;
    const float a = 0.72f * (1 - smooth(0.2f, 1.0f, r));
    return {0, 0, 0, r >= 1 ? 0 : a};
}

// Four boards across, dark seams between them, grain and a knot or two, a nail at each end.
sb::Color planks(float x, float y) {
    const int board = std::min(3, int(y * 4));
    const float inBoard = y * 4 - float(board);
    float v = 0.84f + 0.12f * hash(board + 11) - grain(x, inBoard * 0.25f, board);
    const float seam = std::min(inBoard, 1 - inBoard);
    v *= 0.45f + 0.55f * smooth(0.0f, 0.07f, seam);
    const float kx = 0.2f + 0.6f * hash(board + 21), ky = 0.5f;
    const float kd = std::hypot((x - kx) * 3, (inBoard - ky) * 1.2f);
    if (hash(board + 31) > 0.4f) v *= 0.7f + 0.3f * smooth(0.03f, 0.09f, kd);
    for (float nx : {0.07f, 0.93f}) {
        const float nd = std::hypot(x - nx, (inBoard - 0.5f) * 0.25f);
        if (nd < 0.018f) v = 0.32f + 0.4f * smooth(0.018f, 0.0f, nd + 0.006f);
    }
    return grey(v);
}

// Twelve staves around a barrel, each a little lighter or darker, with grain along them.
sb::Color staves(float x, float y) {
    constexpr int kStaves = 12;
    const int stave = std::min(kStaves - 1, int(x * kStaves));
    const float inStave = x * kStaves - float(stave);
    float v = 0.82f + 0.14f * hash(stave + 41) - grain(y, inStave / kStaves * 1.5f, stave);
    const float seam = std::min(inStave, 1 - inStave);
    v *= 0.5f + 0.5f * smooth(0.0f, 0.1f, seam);
    return grey(v);
}

// Coarse sacking: threads over and under, and a few darker stains.
sb::Color canvas(float x, float y) {
    constexpr float kThreads = 16;
    const float u = x * kThreads, w = y * kThreads;
    const bool over = (int(u) + int(w)) % 2 == 0;
    const float fu = u - std::floor(u), fw = w - std::floor(w);
    const float thread = over ? std::sin(fu * kPi) : std::sin(fw * kPi);
    float v = 0.78f + 0.16f * thread;
    const float sd = std::hypot(x - 0.3f, y - 0.65f);
    v *= 0.9f + 0.1f * smooth(0.05f, 0.25f, sd);
    return grey(v);
}

std::vector<Painted> pictures() {
    return {{"Levels/Props/Pictures", "BlobShadow", 64, 64, 100, blobShadow},
            {"Levels/Props/Pictures", "Planks", 128, 128, 100, planks},
            {"Levels/Props/Pictures", "Staves", 128, 64, 100, staves},
            {"Levels/Props/Pictures", "Canvas", 64, 64, 100, canvas}};
}

}  // namespace

int main(int argc, char** argv) {
    return painter::run(argc, argv, "make_prop_pictures", "Levels/Props/Pictures", pictures());
}

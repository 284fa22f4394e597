// Paints the game's icon for the desktop (the installed .desktop file's picture) into
// content/platform/: the fighter of the shop's first card, photographed by the game
// itself (content/ui/Portraits/Player1Picture.png), framed like the menus' cards: a dark
// navy tile and an orange outline. The same portrait always gives the same pixels.
//
//   make_app_icon [--out DIR]     write (DIR defaults to the content folder's platform/)
//   make_app_icon --check [DIR]   compare with what is there; exit 1 on any difference
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "tools/picture_painter.h"

namespace {

using painter::Painted;

constexpr sb::Color kClear{0, 0, 0, 0};
constexpr sb::Color kNavy{0x1c / 255.0f, 0x24 / 255.0f, 0x40 / 255.0f, 1};
constexpr sb::Color kAccent{0xf2 / 255.0f, 0xa3 / 255.0f, 0x3a / 255.0f, 1};

// How far (x, y) lies inside a rounded box; negative outside.
float insideRoundedBox(float x, float y, float x0, float y0, float x1, float y1, float r) {
    const float cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
    const float fromCorner = r - std::hypot(x - cx, y - cy);
    const float fromEdge = std::min({x - x0, x1 - x, y - y0, y1 - y});
    return std::min(fromCorner, fromEdge);
}

// Bilinear, x and y in 0..1 from the top-left.
sb::Color sample(const sb::Picture& p, float x, float y) {
    const float fx = std::clamp(x * float(p.width()) - 0.5f, 0.0f, float(p.width() - 1));
    const float fy = std::clamp(y * float(p.height()) - 0.5f, 0.0f, float(p.height() - 1));
    const int x0 = int(fx), y0 = int(fy), x1 = std::min(x0 + 1, p.width() - 1), y1 = std::min(y0 + 1, p.height() - 1);
    const float tx = fx - float(x0), ty = fy - float(y0);
    const int bpp = sb::bytesPerPixel(p.format());
    auto at = [&](int px, int py, int c) {
        if (c == 3 && bpp == 3) return 1.0f;
        return float(p.pixels()[(size_t(py) * size_t(p.width()) + size_t(px)) * size_t(bpp) + size_t(c)]) / 255.0f;
    };
    float v[4];
    for (int c = 0; c < 4; ++c) {
        const float top = at(x0, y0, c) * (1 - tx) + at(x1, y0, c) * tx;
        const float bottom = at(x0, y1, c) * (1 - tx) + at(x1, y1, c) * tx;
        v[c] = top * (1 - ty) + bottom * ty;
    }
    return {v[0], v[1], v[2], v[3]};
}

sb::Picture portrait() {
    const std::string file = sb::contentDir() + "/ui/Portraits/Player1Picture.png";
    sb::Picture p;
    std::string error;
    if (!p.decode(gen::readFile(file), error)) {
        std::fprintf(stderr, "make_app_icon: %s: %s\n", file.c_str(), error.c_str());
        std::exit(1);
    }
    return p;
}

// The tile, the outline, and in the window the face: the portrait's upper middle, so the
// head fills the icon at small sizes too.
sb::Color icon(const sb::Picture& face, float x, float y) {
    if (insideRoundedBox(x, y, 0.02f, 0.02f, 0.98f, 0.98f, 0.2f) < 0) return kClear;
    const float window = insideRoundedBox(x, y, 0.1f, 0.1f, 0.9f, 0.9f, 0.12f);
    if (window < -0.035f) return kNavy;
    if (window < 0) return kAccent;
    const float u = (x - 0.1f) / 0.8f, v = (y - 0.1f) / 0.8f;
    sb::Color c = sample(face, 0.12f + u * 0.76f, 0.02f + v * 0.76f);
    c.a = 1;
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    const sb::Picture face = portrait();
    const std::vector<Painted> pictures{
        {"platform", "AppIcon", 256, 256, 100, [&face](float x, float y) { return icon(face, x, y); }},
    };
    return painter::run(argc, argv, "make_app_icon", "platform", pictures);
}

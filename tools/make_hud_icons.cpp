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
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/asset_loaders.h"
#include "engine/core/math.h"
#include "engine/io/picture.h"
#include "engine/render/texture.h"

namespace {

struct Painted {
    std::string name;  // file stem under the folder
    int width, height;
    std::function<sb::Color(float x, float y)> paint;  // x, y in 0..1 from the top-left
};

float smooth(float edge0, float edge1, float x) {
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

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
    return {{"Coin", 64, 64, coin}, {"BarGloss", 4, 32, barGloss}, {"TopShade", 4, 64, topShade}};
}

// Four by four samples a pixel, so round edges are smooth.
sb::Picture paint(const Painted& p) {
    sb::Picture image(p.width, p.height, sb::PixelFormat::RGBA8);
    constexpr int n = 4;
    for (int py = 0; py < p.height; ++py)
        for (int px = 0; px < p.width; ++px) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < n; ++sy)
                for (int sx = 0; sx < n; ++sx) {
                    sb::Color c = p.paint((float(px) + (float(sx) + 0.5f) / n) / float(p.width),
                                          (float(py) + (float(sy) + 0.5f) / n) / float(p.height));
                    r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a;
                }
            uint8_t* out = &image.pixels()[(size_t(py) * size_t(p.width) + size_t(px)) * 4];
            auto byte = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
            // Colour not premultiplied: the average of the covered samples.
            out[0] = byte(a > 0 ? r / a : 0), out[1] = byte(a > 0 ? g / a : 0), out[2] = byte(a > 0 ? b / a : 0);
            out[3] = byte(a / (n * n));
        }
    return image;
}

std::string spriteJson(const std::string& name) {
    return "{\"texture\": \"ui/HUD/" + name + "Picture\"}\n";
}

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

int main(int argc, char** argv) {
    bool check = false;
    std::filesystem::path dir = std::filesystem::path(sb::contentDir()) / "ui" / "HUD";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--check") {
            check = true;
        } else if (a == "--out" && i + 1 < argc) {
            dir = argv[++i];
        } else if (check && a[0] != '-') {
            dir = a;
        } else {
            std::fprintf(stderr, "make_hud_icons: unknown argument '%s'\nusage: make_hud_icons [--out DIR] | --check [DIR]\n",
                         a.c_str());
            return 2;
        }
    }
    int problems = 0, files = 0;
    for (const Painted& p : pictures()) {
        const sb::Picture image = paint(p);
        const auto png = dir / (p.name + "Picture.png");
        const auto sprite = dir / (p.name + ".sprite.json");
        files += 2;
        if (check) {
            sb::Picture there;
            std::string error;
            if (!there.decode(readFile(png), error) || there.width() != image.width() ||
                there.height() != image.height() || there.format() != image.format() || there.pixels() != image.pixels()) {
                std::fprintf(stderr, "make_hud_icons: %s differs from what this tool paints\n", png.c_str());
                ++problems;
            }
            if (readFile(sprite) != spriteJson(p.name)) {
                std::fprintf(stderr, "make_hud_icons: %s differs from what this tool makes\n", sprite.c_str());
                ++problems;
            }
            continue;
        }
        std::filesystem::create_directories(dir);
        std::string error;
        if (!sb::savePng(image, png.string(), error)) {
            std::fprintf(stderr, "make_hud_icons: %s\n", error.c_str());
            return 1;
        }
        std::ofstream out(sprite, std::ios::binary);
        out << spriteJson(p.name);
        if (!out) {
            std::fprintf(stderr, "make_hud_icons: cannot write %s\n", sprite.c_str());
            return 1;
        }
    }
    if (check && problems) return 1;
    std::printf("make_hud_icons: %s %d files in %s\n", check ? "checked" : "wrote", files, dir.c_str());
    return 0;
}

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
    return {{"Padlock", 64, 64, padlock},
            {"SoundOn", 64, 64, soundOn},
            {"SoundOff", 64, 64, soundOff},
            {"ArrowLeft", 64, 64, [](float x, float y) { return arrow(x, y, false); }},
            {"ArrowRight", 64, 64, [](float x, float y) { return arrow(x, y, true); }}};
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
    return "{\"texture\": \"ui/Menu/" + name + "Picture\"}\n";
}

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

int main(int argc, char** argv) {
    bool check = false;
    std::filesystem::path dir = std::filesystem::path(sb::contentDir()) / "ui" / "Menu";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--check") {
            check = true;
        } else if (a == "--out" && i + 1 < argc) {
            dir = argv[++i];
        } else if (check && a[0] != '-') {
            dir = a;
        } else {
            std::fprintf(stderr, "make_menu_icons: unknown argument '%s'\nusage: make_menu_icons [--out DIR] | --check [DIR]\n",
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
                std::fprintf(stderr, "make_menu_icons: %s differs from what this tool paints\n", png.c_str());
                ++problems;
            }
            if (readFile(sprite) != spriteJson(p.name)) {
                std::fprintf(stderr, "make_menu_icons: %s differs from what this tool makes\n", sprite.c_str());
                ++problems;
            }
            continue;
        }
        std::filesystem::create_directories(dir);
        std::string error;
        if (!sb::savePng(image, png.string(), error)) {
            std::fprintf(stderr, "make_menu_icons: %s\n", error.c_str());
            return 1;
        }
        std::ofstream out(sprite, std::ios::binary);
        out << spriteJson(p.name);
        if (!out) {
            std::fprintf(stderr, "make_menu_icons: cannot write %s\n", sprite.c_str());
            return 1;
        }
    }
    if (check && problems) return 1;
    std::printf("make_menu_icons: %s %d files in %s\n", check ? "checked" : "wrote", files, dir.c_str());
    return 0;
}

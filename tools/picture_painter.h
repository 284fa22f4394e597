#pragma once
// What the picture generators share: pictures painted from a colour at each point,
// sampled four by four a pixel, written as PNGs with their sprite files, and the run
// that writes them or, with --check, compares them with what is there.
//
//   TOOL [--out DIR]     write (DIR defaults to the content folder's own folder)
//   TOOL --check [DIR]   compare with what is there; exit 1 on any difference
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
#include "tools/generator_args.h"

namespace painter {

struct Painted {
    std::string folder;  // under the content folder
    std::string name;    // file stem
    int width, height;
    float pixelsPerUnit;  // of its sprite
    std::function<sb::Color(float x, float y)> paint;  // x, y in 0..1 from the top-left
};

inline float smooth(float edge0, float edge1, float x) {
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Four by four samples a pixel, so round edges are smooth.
inline sb::Picture paint(const Painted& p) {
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

inline std::string spriteJson(const Painted& p) {
    std::string json = "{\"texture\": \"" + p.folder + "/" + p.name + "Picture\"";
    if (p.pixelsPerUnit != 100) json += ", \"pixelsPerUnit\": " + std::to_string(int(p.pixelsPerUnit));
    return json + "}\n";
}

// The generator's whole run. `base` is the content folder the output folder stands for:
// one picture folder ("ui/HUD"), or empty when the pictures go to several folders under
// the content folder itself.
inline int run(int argc, char** argv, const char* tool, const std::string& base, const std::vector<Painted>& pictures) {
    bool check = false;
    std::filesystem::path dir = sb::contentDir();
    if (!base.empty()) dir /= base;
    if (!gen::parseArgs(argc, argv, tool, &check, &dir)) return 2;
    int problems = 0, files = 0;
    for (const Painted& p : pictures) {
        const sb::Picture image = paint(p);
        const auto folder = base.empty() ? dir / p.folder : dir;
        const auto png = folder / (p.name + "Picture.png");
        const auto sprite = folder / (p.name + ".sprite.json");
        files += 2;
        if (check) {
            sb::Picture there;
            std::string error;
            if (!there.decode(gen::readFile(png), error) || there.width() != image.width() ||
                there.height() != image.height() || there.format() != image.format() || there.pixels() != image.pixels()) {
                std::fprintf(stderr, "%s: %s differs from what this tool paints\n", tool, png.c_str());
                ++problems;
            }
            if (gen::readFile(sprite) != spriteJson(p)) {
                std::fprintf(stderr, "%s: %s differs from what this tool makes\n", tool, sprite.c_str());
                ++problems;
            }
            continue;
        }
        std::filesystem::create_directories(folder);
        std::string error;
        if (!sb::savePng(image, png.string(), error)) {
            std::fprintf(stderr, "%s: %s\n", tool, error.c_str());
            return 1;
        }
        std::ofstream out(sprite, std::ios::binary);
        out << spriteJson(p);
        if (!out) {
            std::fprintf(stderr, "%s: cannot write %s\n", tool, sprite.c_str());
            return 1;
        }
    }
    if (check && problems) return 1;
    std::printf("%s: %s %d files %s %s\n", tool, check ? "checked" : "wrote", files, base.empty() ? "under" : "in",
                dir.c_str());
    return 0;
}

}  // namespace painter

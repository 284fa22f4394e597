// Paints the far scenery from code: the settings' backdrops under content/Levels/Backdrops/
// (a city skyline, clouds, a harbour's far shore and its water, the city below a
// rooftop, and the lit windows of both cities), the environments' skies under content/Environments/ and the rain streak under
// content/Effects/. The same build always paints the same pixels.
//
//   make_backdrops [--out DIR]     write (DIR defaults to the content folder)
//   make_backdrops --check [DIR]   compare with what is there; exit 1 on any difference
//
// Backdrops repeat sideways along a level, so everything in them is periodic in x. They
// are drawn lit, so the environment's light tints them: they are painted in daylight
// tones. The skies are drawn unlit and carry their own colours.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "tools/picture_painter.h"

namespace {

using painter::Painted;
using painter::smooth;
using sb::Color;

constexpr float kTau = 6.2831853f;
constexpr Color kClear{1, 1, 1, 0};

float hash(int a, int b = 0, int seed = 0) {
    uint32_t h = uint32_t(a) * 0x8da6b343u ^ uint32_t(b) * 0xd8163841u ^ uint32_t(seed) * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return float(h & 0xffffff) / float(0x1000000);
}

int wrap(int i, int n) { return ((i % n) + n) % n; }

// Smooth value noise, periodic in x over `period` lattice cells.
float noise(float x, float y, int period, int seed) {
    const int xi = int(std::floor(x)), yi = int(std::floor(y));
    const float fx = x - float(xi), fy = y - float(yi);
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    auto at = [&](int i, int j) { return hash(wrap(i, period), j, seed); };
    const float top = at(xi, yi) + (at(xi + 1, yi) - at(xi, yi)) * sx;
    const float bottom = at(xi, yi + 1) + (at(xi + 1, yi + 1) - at(xi, yi + 1)) * sx;
    return top + (bottom - top) * sy;
}

// Four octaves, each periodic over the picture's width.
float fbm(float u, float v, int period, int seed) {
    float sum = 0, amp = 0.5f, total = 0;
    for (int o = 0; o < 4; ++o) {
        const int p = period << o;
        sum += amp * noise(u * float(p), v * float(p), p, seed + o);
        total += amp;
        amp *= 0.5f;
    }
    return sum / total;
}

Color mix(Color a, Color b, float t) { return Color::lerp(a, b, t); }

Color gradient(float v, std::initializer_list<std::pair<float, Color>> stops) {
    const auto* prev = stops.begin();
    if (v <= prev->first) return prev->second;
    for (const auto* s = stops.begin() + 1; s != stops.end(); ++s) {
        if (v <= s->first) return mix(prev->second, s->second, (v - prev->first) / (s->first - prev->first));
        prev = s;
    }
    return prev->second;
}

// One row of buildings: `slots` per picture width, each with its own width and height.
// Answers the building's colour at (u, v), or clear outside.
struct Row {
    int slots, seed;
    float base, low, high;     // v of the ground, of the lowest and of the highest roof
    Color wall, window, lit;   // lit: windows with a light on
    float windowsAcross;       // window columns per slot

    // `lightsOnly`: clear but for the lit windows, for a layer drawn unlit over the row.
    Color at(float u, float v, bool lightsOnly = false) const {
        const Color c = paint(u, v);
        if (!lightsOnly) return c;
        return c.a > 0 && c == lit ? c : Color{lit.r, lit.g, lit.b, 0};
    }

    Color paint(float u, float v) const {
        const float s = u * float(slots);
        const int i = int(std::floor(s));
        const float f = s - float(i);
        const float width = 0.62f + 0.36f * hash(wrap(i, slots), 1, seed);
        const float left = (1 - width) * hash(wrap(i, slots), 2, seed);
        if (f < left || f > left + width) return kClear;
        const float top = high + (low - high) * hash(wrap(i, slots), 3, seed);
        // Some towers carry a mast.
        if (v < top) {
            const bool mast = hash(wrap(i, slots), 4, seed) > 0.75f && std::fabs(f - left - width * 0.5f) < 0.006f * float(slots) &&
                              v > top - 0.08f;
            return mast ? wall : kClear;
        }
        if (v > base) return wall;
        // Windows: a grid in the building's own coordinates, a few of them lit.
        const float wx = (f - left) / width * windowsAcross * width * 2.0f, wy = (v - top) * float(slots) * 1.1f;
        const int cx = int(std::floor(wx)), cy = int(std::floor(wy));
        const float gx = wx - float(cx), gy = wy - float(cy);
        if (cy >= 1 && gx > 0.3f && gx < 0.7f && gy > 0.3f && gy < 0.75f) {
            const float h = hash(cx + 97 * i, cy, seed + 7);
            return h > 0.8f ? lit : window;
        }
        return wall;
    }
};

// The city far behind a street: two rows, the farther paler in the haze. Its lit
// windows also make a layer of their own that shows at night.
const Row kStreetBack{22, 11, 0.9f, 0.5f, 0.12f, {0.74f, 0.8f, 0.88f, 1}, {0.66f, 0.72f, 0.82f, 1}, {1, 0.86f, 0.56f, 1}, 2};
const Row kStreetFront{14, 23, 0.9f, 0.62f, 0.32f, {0.58f, 0.64f, 0.74f, 1}, {0.46f, 0.52f, 0.62f, 1}, {1, 0.84f, 0.5f, 1}, 3};

Color skyline(float u, float v, std::initializer_list<const Row*> rows, bool lightsOnly) {
    for (const Row* r : rows)
        if (r->paint(u, v).a > 0) return r->at(u, v, lightsOnly);
    return kClear;
}

Color streetSkyline(float u, float v) { return skyline(u, v, {&kStreetFront, &kStreetBack}, false); }
Color streetLights(float u, float v) { return skyline(u, v, {&kStreetFront, &kStreetBack}, true); }

// Fair-weather clouds in a band across the middle, lit from above.
Color clouds(float u, float v) {
    const float band = smooth(0.05f, 0.35f, v) * (1 - smooth(0.7f, 0.98f, v));
    const float d = fbm(u, v * 0.35f, 6, 3) * band;
    const float a = smooth(0.34f, 0.5f, d);
    if (a <= 0) return kClear;
    const float shade = smooth(0.34f, 0.62f, fbm(u, v * 0.35f - 0.03f, 6, 3) * band);
    return {0.8f + 0.2f * shade, 0.82f + 0.18f * shade, 0.86f + 0.14f * shade, a * 0.92f};
}

// Hills across the bay with a lighthouse and a harbour's cranes; clear below the sea line.
Color harbourShore(float u, float v) {
    constexpr float sea = 0.87f;
    if (v > sea) return kClear;
    const float ridge = 0.62f - 0.34f * fbm(u, 0.5f, 3, 41);
    const float nearRidge = 0.78f - 0.14f * fbm(u, 1.5f, 5, 43);
    const Color farHill{0.64f, 0.74f, 0.78f, 1}, nearHill{0.45f, 0.58f, 0.56f, 1};
    // The lighthouse, at a quarter of the way.
    const float lx = u - 0.27f;
    if (std::fabs(lx) < 0.006f * (1 + (v - 0.5f)) && v > 0.5f && v < nearRidge + 0.01f) {
        const bool band = std::fmod(v * 40, 2.0f) < 1;
        return band ? Color{0.78f, 0.2f, 0.18f, 1} : Color{0.95f, 0.94f, 0.9f, 1};
    }
    if (std::fabs(lx) < 0.01f && v > 0.47f && v <= 0.5f) return {1, 0.92f, 0.7f, 1};
    // Container cranes at the water's edge.
    for (float cx : {0.62f, 0.68f, 0.8f}) {
        const float dx = u - cx;
        const bool legs = (std::fabs(dx + 0.01f) < 0.0015f || std::fabs(dx - 0.01f) < 0.0015f) && v > 0.6f && v < sea;
        const bool boom = std::fabs(v - 0.6f) < 0.006f && dx > -0.035f && dx < 0.02f;
        if (legs || boom) return {0.7f, 0.5f, 0.35f, 1};
    }
    // Houses along the shore.
    if (v > sea - 0.05f) {
        const int i = int(u * 90);
        if (hash(i, 0, 47) > 0.45f && v > sea - 0.03f - 0.03f * hash(i, 1, 47))
            return mix(Color{0.9f, 0.88f, 0.82f, 1}, Color{0.75f, 0.55f, 0.45f, 1}, hash(i, 2, 47));
    }
    if (v > nearRidge) return nearHill;
    if (v > ridge) return farHill;
    return kClear;
}

// Open water seen from above: a blue-green with bands of ripples that catch the light.
Color water(float u, float v) {
    const float w1 = std::sin(kTau * (2 * u + 0.5f * std::sin(kTau * (v + u))));
    const float w2 = std::sin(kTau * (3 * v + 0.6f * std::sin(kTau * 2 * u)));
    const float w3 = std::sin(kTau * (5 * u - 3 * v));
    const float r = 0.5f + 0.3f * w1 * w2 + 0.2f * w3;
    const Color deep{0.13f, 0.31f, 0.4f, 1}, crest{0.3f, 0.52f, 0.6f, 1};
    return mix(deep, crest, smooth(0.62f, 1.0f, r));
}

// The city below a rooftop: rows of blocks, nearer ones lower on the picture and darker.
const Row kRoofRows[] = {
    {12, 71, 1.0f, 0.78f, 0.6f, {0.42f, 0.46f, 0.52f, 1}, {0.3f, 0.34f, 0.4f, 1}, {1, 0.84f, 0.52f, 1}, 3},
    {18, 73, 1.0f, 0.6f, 0.44f, {0.56f, 0.6f, 0.66f, 1}, {0.44f, 0.48f, 0.55f, 1}, {1, 0.86f, 0.56f, 1}, 2},
    {26, 79, 1.0f, 0.5f, 0.3f, {0.7f, 0.75f, 0.8f, 1}, {0.62f, 0.67f, 0.74f, 1}, {1, 0.88f, 0.62f, 1}, 2},
};
Color rooftopCity(float u, float v) { return skyline(u, v, {&kRoofRows[0], &kRoofRows[1], &kRoofRows[2]}, false); }
Color rooftopLights(float u, float v) { return skyline(u, v, {&kRoofRows[0], &kRoofRows[1], &kRoofRows[2]}, true); }

// Skies: the quad's horizon (world y = 0) is at v = 0.73.
constexpr float kHorizon = 0.73f;

Color skyDay(float u, float v) {
    (void)u;
    return gradient(v, {{0, {0.33f, 0.57f, 0.84f, 1}}, {0.5f, {0.56f, 0.74f, 0.9f, 1}}, {kHorizon, {0.82f, 0.9f, 0.95f, 1}},
                        {1, {0.78f, 0.84f, 0.88f, 1}}});
}

Color skyDusk(float u, float v) {
    (void)u;
    return gradient(v, {{0, {0.14f, 0.15f, 0.36f, 1}}, {0.42f, {0.42f, 0.3f, 0.52f, 1}}, {0.6f, {0.86f, 0.46f, 0.42f, 1}},
                        {kHorizon, {1, 0.7f, 0.4f, 1}}, {1, {0.6f, 0.38f, 0.38f, 1}}});
}

Color skyNight(float u, float v) {
    Color c = gradient(v, {{0, {0.015f, 0.02f, 0.07f, 1}}, {0.5f, {0.03f, 0.05f, 0.14f, 1}}, {kHorizon, {0.1f, 0.14f, 0.26f, 1}},
                           {1, {0.05f, 0.06f, 0.12f, 1}}});
    // Stars: at most one per cell, fewer toward the city glow at the horizon.
    constexpr int kCellsX = 160, kCellsY = 80;
    const float cx = u * kCellsX, cy = v * kCellsY;
    const int i = int(cx), j = int(cy);
    if (hash(i, j, 5) < 0.3f * (1 - smooth(0.4f, 0.7f, v))) {
        const float sx = float(i) + 0.2f + 0.6f * hash(i, j, 6), sy = float(j) + 0.2f + 0.6f * hash(i, j, 7);
        const float dx = (cx - sx) * 6.4f, dy = (cy - sy) * 6.4f;  // in pixels
        const float size = 0.5f + 1.1f * hash(i, j, 8) * hash(i, j, 9);
        const float glow = 1 - smooth(size * 0.4f, size, std::sqrt(dx * dx + dy * dy));
        c = mix(c, {0.95f, 0.95f, 1, 1}, glow * (0.5f + 0.5f * hash(i, j, 10)));
    }
    return c;
}

Color skyRain(float u, float v) {
    const Color base = gradient(v, {{0, {0.26f, 0.29f, 0.34f, 1}}, {kHorizon, {0.52f, 0.56f, 0.6f, 1}}, {1, {0.4f, 0.43f, 0.47f, 1}}});
    const float cloud = fbm(u, v * 0.6f, 5, 17);
    return mix(base, {0.2f, 0.22f, 0.26f, 1}, smooth(0.45f, 0.75f, cloud) * 0.7f * (1 - smooth(0.5f, kHorizon, v)));
}

// A soft halo round the sun or the moon.
Color glow(float u, float v) {
    const float r = std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)) * 2;
    const float a = std::pow(std::max(0.0f, 1 - r), 2.2f);
    return {1, 1, 1, a};
}

// Rain's haze: thin overhead, thickest in the spray along the ground.
Color haze(float u, float v) {
    (void)u;
    return {1, 1, 1, 0.12f + 0.4f * smooth(0.35f, 1.0f, v)};
}

// One falling streak, faint at its tail.
Color rainDrop(float u, float v) {
    const float across = 1 - smooth(0.02f, 0.07f, std::fabs(u - 0.5f));
    const float along = smooth(0.0f, 0.8f, v) * (1 - smooth(0.94f, 1.0f, v));
    return {0.82f, 0.88f, 1, across * along};
}

std::vector<Painted> pictures() {
    return {{"Levels/Backdrops", "StreetSkyline", 1024, 384, 100, streetSkyline},
            {"Levels/Backdrops", "Clouds", 1024, 256, 100, clouds},
            {"Levels/Backdrops", "HarbourShore", 1024, 256, 100, harbourShore},
            {"Levels/Backdrops", "Water", 256, 256, 100, water},
            {"Levels/Backdrops", "RooftopCity", 1024, 512, 100, rooftopCity},
            {"Levels/Backdrops", "StreetLights", 1024, 384, 100, streetLights},
            {"Levels/Backdrops", "RooftopLights", 1024, 512, 100, rooftopLights},
            {"Environments", "SkyDay", 16, 256, 100, skyDay},
            {"Environments", "SkyDusk", 16, 256, 100, skyDusk},
            {"Environments", "SkyNight", 1024, 512, 100, skyNight},
            {"Environments", "SkyRain", 512, 256, 100, skyRain},
            {"Environments", "Glow", 128, 128, 100, glow},
            {"Environments", "Haze", 16, 128, 100, haze},
            {"Effects", "RainDrop", 32, 128, 100, rainDrop}};
}

}  // namespace

int main(int argc, char** argv) { return painter::run(argc, argv, "make_backdrops", "", pictures()); }

// Paints the touch controls' pictures from code and writes them with their sprite files:
// the action icons under ui/Icons/ (Icon + action: the buttons' faces and the input
// history's entries), and the button discs, the stick's base and knob and the hand
// that points the way under ui/Touch/. The same build always paints the same pixels.
//
//   make_touch_controls [--out DIR]     write (DIR defaults to the content folder)
//   make_touch_controls --check [DIR]   compare with what is there; exit 1 on any difference
//
// Icons are white shapes in a dark outline, so they read over the street as well as on
// a button; 96 pixels at twice the default density, they show 48 units across.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "tools/picture_painter.h"

namespace {

using sb::Color;
using sb::Vec2;
using painter::Painted;
using painter::smooth;

Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Signed distances, negative inside, in picture units.
float capsule(Vec2 p, Vec2 a, Vec2 b, float r) {
    const Vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(Vec2::dot(pa, ba) / Vec2::dot(ba, ba), 0.0f, 1.0f);
    return (pa - ba * h).length() - r;
}

float roundBox(Vec2 p, Vec2 c, Vec2 half, float round) {
    const Vec2 q{std::abs(p.x - c.x) - half.x + round, std::abs(p.y - c.y) - half.y + round};
    const Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return outside.length() + std::min(std::max(q.x, q.y), 0.0f) - round;
}

float polygon(Vec2 p, const std::vector<Vec2>& v) {
    float d = Vec2::dot(p - v[0], p - v[0]);
    bool inside = false;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        const Vec2 e = v[j] - v[i], w = p - v[i];
        const Vec2 b = w - e * std::clamp(Vec2::dot(w, e) / Vec2::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, Vec2::dot(b, b));
        if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < e.x * (p.y - v[i].y) / e.y + v[i].x) inside = !inside;
    }
    return (inside ? -1.0f : 1.0f) * std::sqrt(d);
}

float chevron(Vec2 p, Vec2 a, Vec2 tip, Vec2 b, float r) { return std::min(capsule(p, a, tip, r), capsule(p, tip, b, r)); }

// One part of a drawing: its distance and fill. Parts are laid back to front; each
// gets the outline along its own edge, so a front part stands out from the one behind.
struct Part {
    float d;
    Color fill;
};

const Color kInk{0.05f, 0.07f, 0.16f, 1};  // outline: the dark navy of the menus
const Color kAccent{0.949f, 0.639f, 0.227f, 1};  // the menus' orange accent bar

// White with a cool shade toward the bottom, for depth.
Color whiteAt(Vec2 p) { return mix({1, 1, 1, 1}, {0.8f, 0.86f, 0.95f, 1}, smooth(0.2f, 0.95f, p.y)); }

Color drawParts(const std::vector<Part>& parts, float outline) {
    Color c{0, 0, 0, 0};
    float nearest = 1e9f;
    for (const Part& part : parts) {
        nearest = std::min(nearest, part.d);
        if (part.d < 0) c = part.d > -outline ? kInk : part.fill;
    }
    // The outer rim a little wider, so the shape holds over a bright street.
    if (nearest >= 0 && nearest < outline * 0.7f) c = kInk;
    return c;
}

constexpr float kOutline = 0.055f;  // about 5 pixels of 96

// A fist punching to the right: the forearm behind, the folded fingers, the thumb over them.
Color punch(Vec2 p) {
    const Color w = whiteAt(p);
    std::vector<Part> parts{
        {capsule(p, {0.2f, 0.56f}, {0.4f, 0.56f}, 0.13f), w},
        {roundBox(p, {0.6f, 0.5f}, {0.27f, 0.25f}, 0.12f), w},
        {capsule(p, {0.42f, 0.66f}, {0.66f, 0.66f}, 0.085f), w},
    };
    Color c = drawParts(parts, kOutline);
    // The gaps between the fingers.
    for (float y : {0.37f, 0.5f})
        if (capsule(p, {0.7f, y}, {0.86f, y}, 0.016f) < 0) c = kInk;
    // Speed lines behind the blow.
    for (float y : {0.22f, 0.86f})
        if (capsule(p, {0.05f, y}, {0.24f, y}, 0.035f) < 0) c = kInk;
    return c;
}

// A chunky boot, toe raised in the kick: the shaft, the foot, the sole and heel, and
// the impact at the toe.
Color kick(Vec2 p) {
    // Drawn upright, then turned toe-up about the centre.
    const float turn = -0.45f;
    const Vec2 q0 = p - Vec2{0.5f, 0.5f};
    const Vec2 q = Vec2{q0.x * std::cos(turn) + q0.y * std::sin(turn), -q0.x * std::sin(turn) + q0.y * std::cos(turn)} +
                   Vec2{0.5f, 0.52f};
    const Color w = whiteAt(p);
    std::vector<Part> parts{
        {roundBox(q, {0.52f, 0.78f}, {0.34f, 0.09f}, 0.06f), kAccent},
        {roundBox(q, {0.34f, 0.34f}, {0.15f, 0.26f}, 0.06f), w},
        {roundBox(q, {0.52f, 0.6f}, {0.33f, 0.13f}, 0.12f), w},
    };
    Color c = drawParts(parts, kOutline);
    // The laces.
    for (float y : {0.3f, 0.42f})
        if (capsule(q, {0.38f, y}, {0.48f, y}, 0.018f) < 0) c = kInk;
    for (float a : {-0.9f, -0.25f, 0.4f}) {
        const Vec2 dir{std::cos(a), std::sin(a)};
        const Vec2 toe{0.8f, 0.38f};
        if (capsule(p, toe + dir * 0.1f, toe + dir * 0.18f, 0.028f) < 0) c = kInk;
    }
    return c;
}

// Two chevrons pointing up over a short ground line.
Color jump(Vec2 p) {
    const Color w = whiteAt(p);
    std::vector<Part> parts{
        {chevron(p, {0.2f, 0.46f}, {0.5f, 0.16f}, {0.8f, 0.46f}, 0.09f), w},
        {chevron(p, {0.2f, 0.72f}, {0.5f, 0.42f}, {0.8f, 0.72f}, 0.09f), w},
        {capsule(p, {0.26f, 0.9f}, {0.74f, 0.9f}, 0.04f), kAccent},
    };
    return drawParts(parts, kOutline);
}

// A heater shield with a raised border and a centre ridge.
Color defend(Vec2 p) {
    const std::vector<Vec2> outline{{0.18f, 0.16f}, {0.5f, 0.08f}, {0.82f, 0.16f}, {0.82f, 0.48f},
                                    {0.74f, 0.68f}, {0.5f, 0.92f}, {0.26f, 0.68f}, {0.18f, 0.48f}};
    const float d = polygon(p, outline) - 0.01f;
    std::vector<Part> parts{{d, whiteAt(p)}};
    Color c = drawParts(parts, kOutline);
    // The inner border and the ridge, in the accent, inside the white.
    if (d < -kOutline) {
        if (d > -0.11f && d < -0.085f) c = kInk;
        if (d < -0.11f && std::abs(p.x - 0.5f) < 0.03f) c = kAccent;
    }
    return c;
}

// Two chevrons pointing right with speed lines behind them.
Color run(Vec2 p) {
    const Color w = whiteAt(p);
    std::vector<Part> parts{
        {chevron(p, {0.3f, 0.2f}, {0.56f, 0.5f}, {0.3f, 0.8f}, 0.09f), w},
        {chevron(p, {0.56f, 0.2f}, {0.82f, 0.5f}, {0.56f, 0.8f}, 0.09f), w},
    };
    Color c = drawParts(parts, kOutline);
    for (auto [x0, y] : {std::pair{0.08f, 0.36f}, {0.03f, 0.5f}, {0.08f, 0.64f}})
        if (capsule(p, {x0, y}, {0.18f, y}, 0.035f) < 0) c = kInk;
    return c;
}

// A round button: a translucent navy face lit from the top, a white rim.
Color buttonDisc(Vec2 p, bool pressed) {
    const float r = (p - Vec2{0.5f, 0.5f}).length() * 2;  // 0 centre, 1 edge
    if (r > 1) return {0, 0, 0, 0};
    Color face = pressed ? mix(kAccent, {1, 0.85f, 0.45f, 1}, smooth(0.9f, 0.1f, p.y)) : Color{0.08f, 0.11f, 0.22f, 1};
    face.a = pressed ? 0.82f : 0.42f;
    if (!pressed) face = mix(face, {0.3f, 0.36f, 0.5f, 0.5f}, smooth(0.6f, 0.05f, p.y) * 0.6f);
    const Color rim{1, 1, 1, pressed ? 1.0f : 0.75f};
    Color c = face;
    if (r > 0.9f) c = rim;
    // The rim's dark outer edge keeps it visible on pale pavement.
    if (r > 0.965f) c = {kInk.r, kInk.g, kInk.b, 0.6f};
    return c;
}

// The stick's base: a translucent well with a rim and four arrows.
Color stickBase(Vec2 p) {
    const Vec2 q = p - Vec2{0.5f, 0.5f};
    const float r = q.length() * 2;
    if (r > 1) return {0, 0, 0, 0};
    Color c = mix({0.08f, 0.11f, 0.22f, 0.45f}, {0.03f, 0.04f, 0.1f, 0.3f}, smooth(0.2f, 0.9f, r));
    if (r > 0.93f) c = {1, 1, 1, 0.7f};
    if (r > 0.975f) c = {kInk.r, kInk.g, kInk.b, 0.6f};
    // Arrows: chevrons pointing out along each axis, near the rim.
    for (Vec2 axis : {Vec2{1, 0}, Vec2{-1, 0}, Vec2{0, 1}, Vec2{0, -1}}) {
        const Vec2 side{-axis.y, axis.x};
        const Vec2 tip = axis * 0.4f, back = axis * 0.33f;
        if (chevron(q, back + side * 0.07f, tip, back - side * 0.07f, 0.018f) < 0) c = {1, 1, 1, 0.8f};
    }
    return c;
}

// The knob: a lit ball with a soft top-left highlight and a dark rim.
Color stickKnob(Vec2 p) {
    const Vec2 q = p - Vec2{0.5f, 0.5f};
    const float r = q.length() * 2;
    if (r > 1) return {0, 0, 0, 0};
    const float light = smooth(0.9f, 0.0f, (p - Vec2{0.36f, 0.32f}).length() * 2);
    Color c = mix({0.7f, 0.75f, 0.86f, 0.92f}, {1, 1, 1, 0.96f}, light);
    if (r > 0.9f) c = {kInk.r, kInk.g, kInk.b, 0.75f};
    // A small grip ring in the accent.
    if (r > 0.42f && r < 0.5f) c = mix(c, kAccent, 0.85f);
    return c;
}

// A hand pointing to the right, its cuff in the accent.
Color hand(Vec2 p) {
    const Color w = whiteAt(p);
    std::vector<Part> parts{
        {roundBox(p, {0.14f, 0.56f}, {0.07f, 0.2f}, 0.04f), kAccent},
        {roundBox(p, {0.38f, 0.56f}, {0.18f, 0.19f}, 0.09f), w},
        {capsule(p, {0.44f, 0.4f}, {0.9f, 0.4f}, 0.075f), w},
        {capsule(p, {0.5f, 0.55f}, {0.64f, 0.55f}, 0.06f), w},
        {capsule(p, {0.48f, 0.67f}, {0.6f, 0.67f}, 0.055f), w},
        {capsule(p, {0.44f, 0.78f}, {0.54f, 0.78f}, 0.05f), w},
        {capsule(p, {0.3f, 0.4f}, {0.44f, 0.26f}, 0.065f), w},
    };
    return drawParts(parts, 0.045f);
}

// These pictures are square and painted at a point.
Painted square(std::string folder, std::string name, int size, float pixelsPerUnit, std::function<Color(Vec2 p)> paint) {
    return {std::move(folder), std::move(name), size, size, pixelsPerUnit,
            [paint = std::move(paint)](float x, float y) { return paint({x, y}); }};
}

std::vector<Painted> pictures() {
    std::vector<Painted> out;
    using Paint = Color (*)(Vec2);
    const std::pair<const char*, Paint> icons[] = {{"Punch", punch}, {"Kick", kick}, {"Jump", jump}, {"Defend", defend}, {"Run", run}};
    for (auto [name, fn] : icons) out.push_back(square("ui/Icons", std::string("Icon") + name, 96, 200, fn));
    out.push_back(square("ui/Touch", "Button", 192, 100, [](Vec2 p) { return buttonDisc(p, false); }));
    out.push_back(square("ui/Touch", "ButtonPressed", 192, 100, [](Vec2 p) { return buttonDisc(p, true); }));
    out.push_back(square("ui/Touch", "StickBase", 256, 100, stickBase));
    out.push_back(square("ui/Touch", "StickKnob", 128, 100, stickKnob));
    out.push_back(square("ui/Touch", "Hand", 128, 100, hand));
    return out;
}

}  // namespace

int main(int argc, char** argv) { return painter::run(argc, argv, "make_touch_controls", "", pictures()); }

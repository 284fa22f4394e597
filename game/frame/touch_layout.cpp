#include "game/frame/touch_layout.h"

#include <algorithm>

namespace {
// 16:9 and wider are phones; 16:10 and 4:3 tablets.
constexpr float kTabletBelowAspect = 1.7f;
constexpr float kTouchingSlack = 0.01f;  // interface units: discs that just touch do not overlap
// Edits leave this much room between discs, interface units, so whole units in the
// store never turn two neighbours into an overlap.
constexpr float kEditGap = 2;

bool clearOfOthers(const TouchPieces& pieces, size_t index, const TouchPiece& candidate) {
    for (size_t j = 0; j < pieces.size(); ++j)
        if (j != index && (candidate.centre - pieces[j].centre).length() < (candidate.size + pieces[j].size) * 0.5f + kEditGap)
            return false;
    return true;
}
}  // namespace

AspectClass aspectClassOf(sb::Vec2 canvasSize) {
    return canvasSize.y > 0 && canvasSize.x / canvasSize.y < kTabletBelowAspect ? AspectClass::Tablet : AspectClass::Phone;
}

std::string_view aspectClassName(AspectClass c) { return c == AspectClass::Phone ? "Phone" : "Tablet"; }

bool onScreen(const TouchPiece& p, sb::Vec2 canvas) {
    const float r = p.size * 0.5f;
    return p.centre.x - r >= -kTouchingSlack && p.centre.x + r <= canvas.x + kTouchingSlack &&
           p.centre.y - r >= -kTouchingSlack && p.centre.y + r <= canvas.y + kTouchingSlack;
}

TouchPiece keptOnScreen(TouchPiece p, sb::Vec2 canvas) {
    const float r = p.size * 0.5f;
    // A disc wider than the screen is centred on it.
    p.centre.x = canvas.x < 2 * r ? canvas.x * 0.5f : std::clamp(p.centre.x, r, canvas.x - r);
    p.centre.y = canvas.y < 2 * r ? canvas.y * 0.5f : std::clamp(p.centre.y, r, canvas.y - r);
    return p;
}

bool overlap(const TouchPiece& a, const TouchPiece& b) {
    return (a.centre - b.centre).length() < (a.size + b.size) * 0.5f - kTouchingSlack;
}

std::optional<std::pair<size_t, size_t>> findOverlap(const TouchPieces& pieces) {
    for (size_t a = 0; a < pieces.size(); ++a)
        for (size_t b = a + 1; b < pieces.size(); ++b)
            if (overlap(pieces[a], pieces[b])) return std::pair{a, b};
    return std::nullopt;
}

void movePiece(TouchPieces& pieces, size_t index, sb::Vec2 to, sb::Vec2 canvas) {
    if (index >= pieces.size()) return;
    TouchPiece target = pieces[index];
    target.centre = to;
    target = keptOnScreen(target, canvas);
    if (clearOfOthers(pieces, index, target)) {
        pieces[index] = target;
        return;
    }
    // The farthest clear point on the way, found by halving (the start is clear).
    const sb::Vec2 from = pieces[index].centre;
    float clear = 0, blocked = 1;
    for (int i = 0; i < 16; ++i) {
        const float t = (clear + blocked) * 0.5f;
        TouchPiece p = target;
        p.centre = from + (target.centre - from) * t;
        (clearOfOthers(pieces, index, p) ? clear : blocked) = t;
    }
    pieces[index].centre = from + (target.centre - from) * clear;
}

bool resizePiece(TouchPieces& pieces, size_t index, float size, float minSize, float maxSize, sb::Vec2 canvas) {
    if (index >= pieces.size()) return false;
    TouchPiece p = pieces[index];
    p.size = std::clamp(size, minSize, maxSize);
    p = keptOnScreen(p, canvas);
    if (!clearOfOthers(pieces, index, p)) return false;
    pieces[index] = p;
    return true;
}

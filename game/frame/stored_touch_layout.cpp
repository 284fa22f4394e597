/*
 * Turns the touch controls' places and sizes into whole numbers in the preference store and back,
 * with a separate set of keys for each aspect class. Loading lays the stored numbers over the
 * defaults, brings each piece's size and then its place into range, and last looks for overlaps,
 * where a single one discards the stored set. Both directions need the canvas size, because a
 * place is stored relative to its nearer edge.
 */
#include "game/frame/stored_touch_layout.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/world.h"

namespace {

struct ReportedLayouts {
    std::set<std::string, std::less<>> lines;
};

void warnOnce(sb::World& world, const std::string& line) {
    auto* reported = world.service<ReportedLayouts>();
    if (!reported) reported = &world.setService(std::make_unique<ReportedLayouts>());
    if (reported->lines.insert(line).second) sb::logError(line);
}

std::string prefix(AspectClass aspect) { return "TouchLayout." + std::string(aspectClassName(aspect)) + "."; }

// On a canvas 1000 wide, 300 is stored as 300 and 900 as -100; read back on one 1200 wide, they
// give 300 and 1100.
int fromEdges(float v, float extent) { return int(std::lround(v <= extent * 0.5f ? v : v - extent)); }
float toEdges(int stored, float extent) { return stored >= 0 ? float(stored) : extent + float(stored); }

// Joins names for a message: "A", "A and B", "A, B and C".
std::string list(const std::vector<std::string>& names) {
    std::string s;
    for (size_t i = 0; i < names.size(); ++i) s += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return s;
}

}  // namespace

std::optional<TouchPieces> loadTouchLayout(sb::World& world, AspectClass aspect, const TouchPieces& defaults,
                                           sb::Vec2 canvas, TouchSizeLimits limits) {
    const sb::Preferences& prefs = sb::Preferences::get();
    const std::string base = prefix(aspect);
    TouchPieces pieces = defaults;
    bool any = false;
    std::vector<std::string> resized, moved;
    for (TouchPiece& p : pieces) {
        const std::string key = base + p.name + ".";
        if (!prefs.hasKey(key + "X") && !prefs.hasKey(key + "Y") && !prefs.hasKey(key + "Size")) continue;
        any = true;
        // Taken before the stored size replaces it, as the limits are shares of the default: with
        // a default of 100 and limits of 0.75 and 1.5, a stored 200 becomes 150.
        const float defaultSize = p.size;
        if (prefs.hasKey(key + "X")) p.centre.x = toEdges(prefs.getInt(key + "X"), canvas.x);
        if (prefs.hasKey(key + "Y")) p.centre.y = toEdges(prefs.getInt(key + "Y"), canvas.y);
        if (prefs.hasKey(key + "Size")) p.size = float(prefs.getInt(key + "Size"));
        const float size = std::clamp(p.size, defaultSize * limits.min, defaultSize * limits.max);
        if (size != p.size) resized.push_back(p.name);
        p.size = size;
        // Tested with the corrected size, since the disc's radius decides whether it fits.
        if (!onScreen(p, canvas)) moved.push_back(p.name);
        p = keptOnScreen(p, canvas);
    }
    // No value means nothing was stored, which callers can tell apart from the defaults returned
    // after an overlap.
    if (!any) return std::nullopt;
    const std::string what = "preferences: the stored " + std::string(aspectClassName(aspect)) + " touch layout";
    // Comes after the corrections, because bringing a piece back can push it onto a neighbour.
    if (auto clash = findOverlap(pieces)) {
        warnOnce(world, what + " lets " + pieces[clash->first].name + " and " + pieces[clash->second].name +
                            " overlap; using the default layout");
        return defaults;
    }
    std::vector<std::string> fixes;
    if (!moved.empty()) fixes.push_back("puts " + list(moved) + " off the screen");
    if (!resized.empty()) fixes.push_back("sizes " + list(resized) + " out of range");
    if (!fixes.empty()) warnOnce(world, what + " " + list(fixes) + "; brought back onto it and into range");
    return pieces;
}

void storeTouchLayout(AspectClass aspect, const TouchPieces& pieces, sb::Vec2 canvas) {
    sb::Preferences& prefs = sb::Preferences::get();
    const std::string base = prefix(aspect);
    for (const TouchPiece& p : pieces) {
        prefs.setInt(base + p.name + ".X", fromEdges(p.centre.x, canvas.x));
        prefs.setInt(base + p.name + ".Y", fromEdges(p.centre.y, canvas.y));
        prefs.setInt(base + p.name + ".Size", int(std::lround(p.size)));
    }
}

void forgetTouchLayout(AspectClass aspect) {
    sb::Preferences& prefs = sb::Preferences::get();
    const std::string base = prefix(aspect);
    std::vector<std::string> keys;
    // Keys are gathered first and deleted afterwards, so the walk never stands on an entry that is
    // being removed.
    for (auto it = prefs.values().lower_bound(base); it != prefs.values().end() && it->first.rfind(base, 0) == 0; ++it)
        keys.push_back(it->first);
    for (const auto& k : keys) prefs.deleteKey(k);
}

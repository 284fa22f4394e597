#pragma once
// Where the on-screen controls sit: each a disc (the stick's base, each button) with
// its centre and diameter in interface units from the canvas's bottom-left corner.
// Every edit keeps each disc whole on the screen and clear of the others.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/math.h"

struct TouchPiece {
    std::string name;  // "Stick" or the button's action
    sb::Vec2 centre;   // interface units from the bottom-left corner, y up
    float size = 0;    // diameter, interface units
};

using TouchPieces = std::vector<TouchPiece>;

// Layouts are kept per shape of screen: a phone's wide one and a tablet's squarer one.
enum class AspectClass { Phone, Tablet };
AspectClass aspectClassOf(sb::Vec2 canvasSize);
std::string_view aspectClassName(AspectClass c);

bool onScreen(const TouchPiece& p, sb::Vec2 canvasSize);
// The centre moved the least so the whole disc is on the screen.
TouchPiece keptOnScreen(TouchPiece p, sb::Vec2 canvasSize);
bool overlap(const TouchPiece& a, const TouchPiece& b);
std::optional<std::pair<size_t, size_t>> findOverlap(const TouchPieces& pieces);
// The piece goes toward `to` as far as it can, kept on the screen, stopping where it
// would touch another.
void movePiece(TouchPieces& pieces, size_t index, sb::Vec2 to, sb::Vec2 canvasSize);
// The piece takes `size` held to [minSize, maxSize], kept on the screen; false and
// unchanged where it would overlap another.
bool resizePiece(TouchPieces& pieces, size_t index, float size, float minSize, float maxSize, sb::Vec2 canvasSize);

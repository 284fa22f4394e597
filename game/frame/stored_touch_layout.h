#pragma once
// The player's touch layout in the preference store, one set per aspect class:
// "TouchLayout.Phone.Punch.X", ".Y" and ".Size", whole interface units. X and Y count
// from the left and bottom edges when positive and from the right and top when
// negative, so a button by the right edge stays there on a wider phone.
#include <optional>

#include "game/frame/touch_layout.h"

namespace sb { class World; }

// Sizes a stored layout may give a piece, as shares of its default size.
struct TouchSizeLimits {
    float min = 0.75f;
    float max = 1.5f;
};

// The stored layout over `defaults` (pieces not stored keep theirs), or none when
// nothing is stored. Sizes out of the limits and pieces off the screen are brought
// back; pieces that overlap give the defaults. Either way one line a run says so.
std::optional<TouchPieces> loadTouchLayout(sb::World& world, AspectClass aspect, const TouchPieces& defaults,
                                           sb::Vec2 canvasSize, TouchSizeLimits limits = {});
void storeTouchLayout(AspectClass aspect, const TouchPieces& pieces, sb::Vec2 canvasSize);
void forgetTouchLayout(AspectClass aspect);

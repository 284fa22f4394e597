#pragma once
// What the simulated ad networks show: the full-screen placeholder of a shown advert,
// with its close or skip control, and the visible banners, drawn on top of everything.
// The controls answer the mouse and touches (and Escape closes when close is offered).
#include "engine/core/math.h"
#include "engine/render/overlay.h"

namespace sb {

class World;
class SimulatedAds;
class Font;

struct AdPlaceholderLayout {
    OverlayRect close;  // the close control, top right
    OverlayRect skip;   // the skip control, bottom right
};
AdPlaceholderLayout adPlaceholderLayout(Vec2 screen);
// Where a banner of this size name sits for this position name ("Bottom", "Center,Top").
OverlayRect adBannerRect(Vec2 screen, std::string_view position, std::string_view size);

// Draws the current state onto `overlay`; a null font leaves the labels out.
void paintAdPlaceholder(Overlay& overlay, const SimulatedAds& ads, const Font* font);

// Hooks the controls to the world's input and, with a window, the drawing to its
// overlay. Install after the interface bridge, so a press that closes an advert does
// not also reach the interface beneath.
void installAdPlaceholder(World& world, SimulatedAds& ads);

}  // namespace sb

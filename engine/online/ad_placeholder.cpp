/*
 * Draws simulated adverts over the game and turns taps and key presses into closing or skipping
 * them. installAdPlaceholder registers one view per world: its frame-start hook runs handle, and
 * an overlay painter runs paintAdPlaceholder. Both read the same placeholder state from
 * SimulatedAds and take the control rectangles from adPlaceholderLayout, so what is drawn and what
 * answers a tap stay in step. Sizes derive from the screen through scaleOf, with 1280x720 as the
 * reference.
 */
#include "engine/online/ad_placeholder.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/online/simulated_ads.h"
#include "engine/render/font.h"
#include "engine/render/renderer.h"

namespace sb {

namespace {

constexpr float kControl = 56;  // touch-sized at 1280x720
constexpr float kMinControl = 44;
constexpr float kMargin = 16;
constexpr float kMinText = 14;  // legible in a 640x360 window

// The interface's colours, so an advert reads as part of the game.
constexpr Color kBackdrop{0.027f, 0.039f, 0.071f, 1};
constexpr Color kPanel{0.110f, 0.141f, 0.251f, 1};
constexpr Color kCard{0.149f, 0.188f, 0.353f, 1};
constexpr Color kButton{0.231f, 0.290f, 0.439f, 1};
constexpr Color kAccent{0.949f, 0.639f, 0.227f, 1};
constexpr Color kInk{0.102f, 0.071f, 0.031f, 1};
constexpr Color kText{0.957f, 0.945f, 0.918f, 1};
constexpr Color kDim{0.604f, 0.651f, 0.784f, 1};

bool has(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

// The tighter axis decides, so nothing outgrows the screen: 1920x720 gives min(1.5, 1) = 1, and
// 640x360 gives 0.5, the lower limit.
float scaleOf(Vec2 s) { return std::clamp(std::min(s.x / 1280.0f, s.y / 720.0f), 0.5f, 2.0f); }

enum class Align { Left, Center };

// Draws one line centred vertically in its box. The minimum size is applied first and the fit to
// the width second, so a long text can still end up below kMinText: 188 units of text in a box 100
// wide are scaled by 94 / 188 = 0.5.
void label(Overlay& o, const Font* font, std::string_view text, OverlayRect box, float size, Color color,
           Align align = Align::Center) {
    if (!font || text.empty()) return;
    size = std::max(size, kMinText);
    Vec2 m = Overlay::measureText(*font, text, size);
    // Small windows get smaller labels rather than cut ones.
    if (m.x > box.width * 0.94f && m.x > 0) {
        size *= box.width * 0.94f / m.x;
        m = Overlay::measureText(*font, text, size);
    }
    float x = align == Align::Center ? box.x + (box.width - m.x) * 0.5f : box.x;
    o.drawText(*font, text, {x, box.y + (box.height - m.y) * 0.5f}, size, color);
}

// Rounds up so that a countdown shows 1 until time has really run out: 4.2 gives "5", and zero or
// less gives "0".
std::string wholeSeconds(float s) { return std::to_string(int(std::ceil(std::max(0.0f, s)))); }

// Closes with a tap on X, or Escape, Return, Space and the pad's A, B or Start once
// offered; a video is skipped only on purpose: its Skip control, Escape or B.
struct AdPlaceholderView {
    AdPlaceholderView(World& w, SimulatedAds& a) : world(w), ads(a) {}

    // Runs once a frame and leaves the input alone while no advert is showing. Pointer presses are
    // tried before keys, and the first close or skip that succeeds ends the handling for that
    // frame.
    void handle(Input& input) {
        const AdPlaceholder& p = ads.placeholder();
        if (!p.showing) return;
        AdPlaceholderLayout layout = adPlaceholderLayout(Renderer::of(world).screenSize());
        for (const PointerEvent& e : input.pointerEvents()) {
            if (e.kind != PointerEvent::Kind::Down) continue;
            if (p.canClose && layout.close.contains(e.position) && ads.close()) return;
            if (p.canSkip && layout.skip.contains(e.position) && ads.skip()) return;
        }
        static constexpr Key closeKeys[] = {Key::Escape, Key::Return, Key::Space, Key::JoypadA, Key::JoypadB, Key::JoypadStart};
        static constexpr Key skipKeys[] = {Key::Escape, Key::JoypadB};
        // Close takes precedence over skip when both are offered. With neither, the list is empty
        // and keys are merely consumed further down.
        for (Key k : p.canClose ? std::span<const Key>(closeKeys) : p.canSkip ? std::span<const Key>(skipKeys) : std::span<const Key>()) {
            if (!input.getKeyDown(k)) continue;
            // The press is the advert's: the menu beneath must not also go back.
            input.consumeKeyDown(k);
            if (p.canClose ? ads.close() : ads.skip()) return;
        }
        // Nothing beneath reacts to keys while the advert covers it.
        for (Key k : closeKeys) input.consumeKeyDown(k);
    }

    World& world;
    SimulatedAds& ads;
};

// The centred panel, limited both by a share of the screen and by a scaled maximum. At 1280x720 it
// is min(1049.6, 820) = 820 by min(504, 440) = 440, placed at (230, 140).
OverlayRect cardRect(Vec2 s) {
    float w = std::min(s.x * 0.82f, 820 * scaleOf(s));
    float h = std::min(s.y * 0.70f, 440 * scaleOf(s));
    return {(s.x - w) * 0.5f, (s.y - h) * 0.5f, w, h};
}

}  // namespace

AdPlaceholderLayout adPlaceholderLayout(Vec2 s) {
    float c = std::max(kMinControl, kControl * scaleOf(s));
    float m = kMargin * scaleOf(s);
    float skipW = 3.2f * c;
    return {{s.x - c - m, m, c, c}, {s.x - skipW - m, s.y - c - m, skipW, c}};
}

// Any size name not listed below gets 320 by 50.
OverlayRect adBannerRect(Vec2 screen, std::string_view position, std::string_view size) {
    Vec2 b{320, 50};
    if (size == "SmartBanner") b = {screen.x, 50};
    else if (size == "MediumRectangle") b = {300, 250};
    else if (size == "IABBanner") b = {468, 60};
    else if (size == "Leaderboard") b = {728, 90};
    // A banner wider than the screen is narrowed to it; the height stays as it is.
    b.x = std::min(b.x, screen.x);
    // Each axis looks for its own words and centres when it finds none, so "Center,Top" is centred
    // across and at the top, and "Bottom" at 1280x720 puts a 320 by 50 banner at (480, 670).
    float x = has(position, "Left") ? 0 : has(position, "Right") ? screen.x - b.x : (screen.x - b.x) * 0.5f;
    float y = has(position, "Top") ? 0 : has(position, "Bottom") ? screen.y - b.y : (screen.y - b.y) * 0.5f;
    return {x, y, b.x, b.y};
}

void paintAdPlaceholder(Overlay& o, const SimulatedAds& ads, const Font* font) {
    Vec2 s = o.screenSize();
    const float k = scaleOf(s);
    for (const SimulatedBanner& b : ads.banners()) {
        if (!b.visible) continue;
        OverlayRect r = adBannerRect(s, b.position, b.size);
        o.drawRect(r, kPanel);
        o.drawRect({r.x, r.y, r.width, 3}, kAccent);
        label(o, font, "AD  " + b.network + " banner", r, std::min(22.0f, r.height * 0.45f), kText);
    }
    const AdPlaceholder& p = ads.placeholder();
    if (!p.showing) return;
    const bool video = p.kind == AdPlaceholder::Kind::RewardedVideo;

    // The backdrop is opaque and drawn after the banners, so a full-screen advert hides them.
    // Later rectangles cover earlier ones, which fixes the order from here on.
    o.drawRect({0, 0, s.x, s.y}, kBackdrop);
    OverlayRect card = cardRect(s);
    o.drawRect(card, kPanel);
    o.drawRect({card.x, card.y, card.width, 6 * k}, kAccent);

    // "AD" badge and who serves it.
    const float pad = 24 * k;
    OverlayRect badge{card.x + pad, card.y + pad, 54 * k, 32 * k};
    o.drawRect(badge, kAccent);
    label(o, font, "AD", badge, 22 * k, kInk);
    label(o, font, "Sponsored by " + p.network, {badge.x + badge.width + 14 * k, badge.y, card.width * 0.6f, badge.height},
          22 * k, kDim, Align::Left);

    // The advert itself: the network's name large, what kind underneath.
    // A video leaves room under the art for its countdown.
    OverlayRect art{card.x + pad, badge.y + badge.height + 18 * k, card.width - 2 * pad, card.height * (video ? 0.42f : 0.56f)};
    o.drawRect(art, kCard);
    label(o, font, p.network, {art.x, art.y + art.height * 0.12f, art.width, art.height * 0.5f}, 64 * k, kAccent);
    std::string kind = video ? "Rewarded video" : "Interstitial";
    if (!p.location.empty()) kind += "  |  " + p.location;
    label(o, font, kind, {art.x, art.y + art.height * 0.62f, art.width, art.height * 0.28f}, 28 * k, kText);

    const float below = art.y + art.height + 20 * k;
    if (video) {
        // The countdown as a bar, and what it is for.
        OverlayRect bar{art.x, below, art.width, 14 * k};
        o.drawRect(bar, kCard);
        // The filled share of the bar: 12 s left of 30 gives 1 - 12 / 30 = 0.6. A length of zero
        // counts as finished, which also avoids dividing by it.
        float done = p.length > 0 ? std::clamp(1 - p.remaining / p.length, 0.0f, 1.0f) : 1;
        o.drawRect({bar.x, bar.y, bar.width * done, bar.height}, kAccent);
        std::string left = p.remaining > 0 ? "Reward in " + wholeSeconds(p.remaining) + " s" : "Reward earned";
        label(o, font, left, {art.x, bar.y + bar.height + 8 * k, art.width, 40 * k}, 30 * k, kText);
    }
    // The order mirrors handle: close wins over skip, and the two waiting texts appear when
    // neither is offered.
    std::string hint = p.canClose  ? "Tap X, or press Esc / Enter / A to close"
                       : p.canSkip ? "Skip gives no reward: Skip, Esc or B"
                       : video     ? "Watch to the end for your reward"
                                   : "You can close this in " + wholeSeconds(p.controlIn) + " s";
    label(o, font, hint, {card.x, card.y + card.height - 48 * k, card.width, 36 * k}, 22 * k, kDim);

    AdPlaceholderLayout layout = adPlaceholderLayout(s);
    if (p.canClose) {
        o.drawRect(layout.close, kButton);
        o.drawRect({layout.close.x, layout.close.y + layout.close.height - 4 * k, layout.close.width, 4 * k}, kAccent);
        label(o, font, "X", layout.close, 34 * k, kText);
    } else if (!video) {
        // Where the control will be, with its countdown.
        o.drawRect(layout.close, kPanel);
        label(o, font, wholeSeconds(p.controlIn), layout.close, 28 * k, kDim);
    }
    if (p.canSkip) {
        o.drawRect(layout.skip, kButton);
        // Once a video has run out and cannot be skipped, neither branch draws, and the corner
        // stays empty.
        label(o, font, "Skip", layout.skip, 28 * k, kText);
    } else if (video && p.remaining > 0) {
        o.drawRect(layout.skip, kPanel);
        label(o, font, "Skip in " + wholeSeconds(p.controlIn), layout.skip, 24 * k, kDim);
    }
}

// A second call for the same world returns early, so the hook and the painter are registered once.
// Both closures hold references, so `ads` has to outlive their last run.
void installAdPlaceholder(World& world, SimulatedAds& ads) {
    if (world.service<AdPlaceholderView>()) return;
    Input& input = Input::of(world);
    Renderer& renderer = Renderer::of(world);
    // The world owns the view; its address also serves as the owner tag for the hook and the
    // painter.
    AdPlaceholderView& view = world.setService(std::make_unique<AdPlaceholderView>(world, ads));
    world.addHook(Phase::FrameStart, [&view, &input] { view.handle(input); }, &view);
    // The window gives the renderer its backend later, so headless is asked per frame.
    renderer.addOverlayPainter(
        [&renderer, &ads](Overlay& o) {
            if (!renderer.headless()) paintAdPlaceholder(o, ads, Font::defaultFont().get());
        },
        &view);
}

}  // namespace sb

#include "engine/online/ad_placeholder.h"

#include <cmath>
#include <string>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/online/simulated_ads.h"
#include "engine/render/font.h"
#include "engine/render/renderer.h"

namespace sb {

namespace {

constexpr float kControl = 56;  // touch-sized
constexpr float kMargin = 16;

bool has(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

void label(Overlay& o, const Font* font, std::string_view text, OverlayRect box, float size, Color color) {
    if (!font) return;
    Vec2 m = Overlay::measureText(*font, text, size);
    // Small windows get smaller labels rather than cut ones.
    if (m.x > box.width * 0.9f && m.x > 0) {
        size *= box.width * 0.9f / m.x;
        m = Overlay::measureText(*font, text, size);
    }
    o.drawText(*font, text, {box.x + (box.width - m.x) * 0.5f, box.y + (box.height - m.y) * 0.5f}, size, color);
}

struct AdPlaceholderView {
    AdPlaceholderView(World& w, SimulatedAds& a) : world(w), ads(a) {}

    void handle(const Input& input) {
        const AdPlaceholder& p = ads.placeholder();
        if (!p.showing) return;
        AdPlaceholderLayout layout = adPlaceholderLayout(Renderer::of(world).screenSize());
        for (const PointerEvent& e : input.pointerEvents()) {
            if (e.kind != PointerEvent::Kind::Down) continue;
            if (p.canClose && layout.close.contains(e.position) && ads.close()) return;
            if (p.canSkip && layout.skip.contains(e.position) && ads.skip()) return;
        }
        if (p.canClose && input.backPressed()) ads.close();
    }

    World& world;
    SimulatedAds& ads;
};

}  // namespace

AdPlaceholderLayout adPlaceholderLayout(Vec2 s) {
    return {{s.x - kControl - kMargin, kMargin, kControl, kControl},
            {s.x - 160 - kMargin, s.y - kControl - kMargin, 160, kControl}};
}

OverlayRect adBannerRect(Vec2 screen, std::string_view position, std::string_view size) {
    Vec2 b{320, 50};
    if (size == "SmartBanner") b = {screen.x, 50};
    else if (size == "MediumRectangle") b = {300, 250};
    else if (size == "IABBanner") b = {468, 60};
    else if (size == "Leaderboard") b = {728, 90};
    b.x = std::min(b.x, screen.x);
    float x = has(position, "Left") ? 0 : has(position, "Right") ? screen.x - b.x : (screen.x - b.x) * 0.5f;
    float y = has(position, "Top") ? 0 : has(position, "Bottom") ? screen.y - b.y : (screen.y - b.y) * 0.5f;
    return {x, y, b.x, b.y};
}

void paintAdPlaceholder(Overlay& o, const SimulatedAds& ads, const Font* font) {
    Vec2 s = o.screenSize();
    for (const SimulatedBanner& b : ads.banners()) {
        if (!b.visible) continue;
        OverlayRect r = adBannerRect(s, b.position, b.size);
        o.drawRect(r, {0.15f, 0.35f, 0.75f, 1});
        label(o, font, b.network + " banner", r, std::min(24.0f, r.height * 0.5f), Color::white());
    }
    const AdPlaceholder& p = ads.placeholder();
    if (!p.showing) return;
    o.drawRect({0, 0, s.x, s.y}, {0.06f, 0.06f, 0.09f, 1});
    bool video = p.kind == AdPlaceholder::Kind::RewardedVideo;
    std::string title = p.network + (video ? " rewarded video" : " interstitial");
    if (!p.location.empty()) title += " (" + p.location + ")";
    label(o, font, title, {0, s.y * 0.35f, s.x, 48}, 40, Color::white());
    if (video) {
        std::string left = "Reward in " + std::to_string(int(std::ceil(std::max(0.0f, p.remaining)))) + " s";
        label(o, font, left, {0, s.y * 0.35f + 64, s.x, 40}, 28, {0.8f, 0.8f, 0.85f, 1});
    }
    AdPlaceholderLayout layout = adPlaceholderLayout(s);
    if (p.canClose) {
        o.drawRect(layout.close, {0.85f, 0.85f, 0.9f, 1});
        label(o, font, "X", layout.close, 36, {0.1f, 0.1f, 0.1f, 1});
    }
    if (p.canSkip) {
        o.drawRect(layout.skip, {0.85f, 0.85f, 0.9f, 1});
        label(o, font, "Skip", layout.skip, 30, {0.1f, 0.1f, 0.1f, 1});
    }
}

void installAdPlaceholder(World& world, SimulatedAds& ads) {
    if (world.service<AdPlaceholderView>()) return;
    Input& input = Input::of(world);
    Renderer& renderer = Renderer::of(world);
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

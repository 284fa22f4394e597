#include "engine/platform/ui_bridge.h"

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/online/simulated_ads.h"
#include "engine/render/renderer.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_system.h"

namespace sb {

void OverlayPainter::drawMesh(const ui::UiMesh& mesh, const std::shared_ptr<Asset>& texture) {
    std::vector<OverlayVertex> vertices;
    vertices.reserve(mesh.vertices.size());
    for (const ui::UiVertex& v : mesh.vertices) vertices.push_back({v.position, v.uv, v.color});
    overlay_.drawMesh(std::dynamic_pointer_cast<Texture>(texture), std::move(vertices), mesh.indices);
}

void OverlayPainter::pushClip(const ui::Rect& r) {
    overlay_.pushClip({r.x, r.y, r.width, r.height});
    ++depth_;
}

void OverlayPainter::popClip() {
    if (depth_ == 0) return;
    overlay_.popClip();
    --depth_;
}

void OverlayPainter::end() {
    // Leave the overlay's clip stack as we found it, whatever the interface did.
    while (depth_ > 0) popClip();
}

bool RenderUiFont::glyph(char32_t codePoint, float size, ui::UiGlyph& out) const {
    if (codePoint < 32) return false;  // line breaks and control characters take no room
    const Glyph& g = font_->glyph(uint32_t(codePoint));
    float s = size / font_->bakedSize();
    // The atlas measures y down from the baseline; the interface has y up.
    out.min = {g.offset.x * s, -(g.offset.y + g.size.y) * s};
    out.max = {(g.offset.x + g.size.x) * s, -g.offset.y * s};
    out.uvMin = g.uvMin;
    out.uvMax = g.uvMax;
    out.advance = g.advance * s;
    return true;
}

bool useDefaultUiFont() {
    auto font = Font::defaultFont();
    if (!font) return false;
    ui::UiFont::setFallback(std::make_shared<RenderUiFont>(std::move(font)));
    return true;
}

namespace {

// A world service: its hooks and painter go with the world, never before it.
struct UiBridge {
    explicit UiBridge(World& w) : world(w) {}

    void feed(const Input& input) {
        ui::UiSystem& ui = ui::UiSystem::of(world);
        ui.setScreenSize(Renderer::of(world).screenSize());
        ui::EventSystem* events = ui.eventSystem();
        if (!events || advertShowing()) return;
        for (const PointerEvent& e : input.pointerEvents()) {
            // A handler may disable the event system or load a scene mid-list.
            events = ui.eventSystem();
            if (!events) return;
            switch (e.kind) {
                case PointerEvent::Kind::Down: events->pointerDown(e.id, e.position); break;
                case PointerEvent::Kind::Move: events->pointerMove(e.id, e.position); break;
                case PointerEvent::Kind::Up:
                    events->pointerUp(e.id, e.position);
                    // A lifted finger is gone; the mouse stays and keeps hovering.
                    if (e.id != 0) events->pointerLeave(e.id);
                    break;
            }
        }
        for (const ScrollEvent& e : input.scrollEvents()) {
            events = ui.eventSystem();
            if (!events) return;
            events->scroll(e.id, e.position, e.delta);
        }
    }

    // A full-screen advert covers the interface: its presses are the advert's.
    bool advertShowing() const {
        const AdNetworks* ads = world.service<AdNetworks>();
        auto* sim = ads ? dynamic_cast<const SimulatedAds*>(ads->admob) : nullptr;
        return sim && sim->placeholder().showing;
    }

    World& world;
};

}  // namespace

void installUiBridge(World& world) {
    if (world.service<UiBridge>()) return;
    // The input and renderer hooks come first, so pointers are this frame's and the
    // overlay has been cleared before the interface paints into it.
    Input& input = Input::of(world);
    Renderer& renderer = Renderer::of(world);
    UiBridge& bridge = world.setService(std::make_unique<UiBridge>(world));
    world.addHook(Phase::FrameStart, [&bridge, &input] { bridge.feed(input); }, &bridge);
    renderer.addOverlayPainter(
        [&world](Overlay& overlay) {
            OverlayPainter painter(overlay);
            ui::UiSystem::of(world).paint(painter);
        },
        &bridge);
}

}  // namespace sb

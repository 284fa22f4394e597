/*
 * Registers canvases with the world's UiSystem while they are enabled, and works out how interface
 * units map to screen pixels. size() divides the screen by scale(), so both follow the current
 * window and fields on every call, with nothing cached.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/component_kind.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace sb::ui {

[[maybe_unused]] static const auto canvasType = registerComponent<Canvas>("Canvas");

void Canvas::onEnable() { UiSystem::of(world()).addCanvas(this); }

void Canvas::onDisable() { UiSystem::of(world()).removeCanvas(this); }

// Looks at ancestors only, so a canvas nested at any depth below another is not a root.
bool Canvas::isRootCanvas() const {
    for (SceneObject* p = object().parent(); p; p = p->parent())
        if (findKind<Canvas>(*p)) return false;
    return true;
}

float Canvas::scale() const {
    if (renderMode == RenderMode::WorldSpace) return 1.0f;
    if (scaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    Vec2 screen = UiSystem::of(world()).screenSize();
    // A minimized window or an unset resolution gives 1, which keeps zero out of the divisions and
    // the logarithms below.
    if (screen.x <= 0 || screen.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    // With a 2560x720 window and a 1280x720 reference, sw = 2 and sh = 1: Expand picks 1, Shrink
    // picks 2.
    float sw = screen.x / referenceResolution.x, sh = screen.y / referenceResolution.y;
    switch (screenMatchMode) {
    case ScreenMatchMode::Expand: return std::min(sw, sh);
    case ScreenMatchMode::Shrink: return std::max(sw, sh);
    case ScreenMatchMode::MatchWidthOrHeight: break;
    }
    // Blending in log space keeps halving and doubling symmetric.
    float t = clamp01(matchWidthOrHeight);
    // For scales 2 and 0.5 at t = 0.5 the logs 1 and -1 average to 0, giving 1; a plain average
    // would give 1.25.
    return std::exp2(lerpUnclamped(std::log2(sw), std::log2(sh), t));
}

Vec2 Canvas::size() const {
    if (renderMode == RenderMode::WorldSpace) {
        auto* r = findKind<RectTransform>(object());
        return r ? r->sizeDelta : Vec2{};
    }
    return UiSystem::of(world()).screenSize() / scale();
}

}  // namespace sb::ui

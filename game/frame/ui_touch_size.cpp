/*
 * Scales a group of touch controls so that its smallest active child reaches a physical size on
 * the display. apply runs on enabling and on each update, so changes in density, canvas scale or
 * active children are followed.
 */
#include "game/frame/ui_touch_size.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/display_density.h"
#include "engine/ui/canvas.h"
#include "engine/ui/component_kind.h"
#include "engine/ui/rect_transform.h"

[[maybe_unused]] static const auto uiTouchSizeType = sb::registerComponent<UITouchSize>("UITouchSize");

float UITouchSize::neededScale() const {
    const auto* rect = sb::ui::findKind<sb::ui::RectTransform>(object());
    const sb::ui::Canvas* canvas = rect ? rect->canvas() : nullptr;
    if (!canvas) return 1;
    // Zero means that no child with a positive side has been found yet.
    float smallest = 0;
    for (const sb::SceneObject* child : object().children()) {
        const auto* r = child->activeInHierarchy() ? sb::ui::findKind<sb::ui::RectTransform>(*child) : nullptr;
        if (!r) continue;
        const sb::Vec2 size = r->size();
        const float side = std::min(size.x, size.y);
        if (side > 0 && (smallest == 0 || side < smallest)) smallest = side;
    }
    const float pixelsPerUnit = canvas->scale();
    if (smallest == 0 || !(pixelsPerUnit > 0)) return 1;
    const sb::DisplayDensity* display = sb::DisplayDensity::find(world());
    float ppi = display ? display->pixelsPerInch() : 0;
    if (!(ppi > 0)) ppi = defaultPixelsPerInch;
    // Millimetres become inches, then pixels, then canvas units. 9 mm at 160 pixels per inch and
    // canvas scale 1 is about 56.7 units: a smallest side of 40 gives a scale of about 1.42, 60
    // gives 1, and 20 is held at a maxScale of 2.
    const float neededUnits = minMillimetres / 25.4f * ppi / pixelsPerUnit;
    return std::clamp(neededUnits / smallest, 1.0f, maxScale);
}

void UITouchSize::apply() {
    const float s = neededScale();
    const sb::Vec3 now = object().localScale();
    if (now.x != s || now.y != s) object().setLocalScale({s, s, now.z});
}

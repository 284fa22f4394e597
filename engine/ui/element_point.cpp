/*
 * Finds the window point for an interface element by taking its rectangle's centre through its
 * matrix and adding an offset scaled by the canvas root. Elements without a canvas, or on a
 * world-space one, are refused with a reason, and `point` is then left untouched.
 */
#include "engine/ui/element_point.h"

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/component_kind.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace sb::ui {

bool elementScreenPoint(SceneObject& object, Vec2 offset, Vec2& point, std::string& why) {
    auto* rect = findKind<RectTransform>(object);
    Canvas* canvas = rect ? rect->canvas() : nullptr;
    if (!rect || !canvas) {
        why = "'" + object.path() + "' is not an interface element (no rectangle on a canvas)";
        return false;
    }
    if (canvas->renderMode != RenderMode::ScreenSpaceOverlay) {
        why = "'" + object.path() + "' is on a world-space canvas; point at it by window position";
        return false;
    }
    // Must come before the matrix and rectangle are read, or they could describe an outdated
    // layout.
    UiSystem::of(object.world()).refreshLayout();
    Vec3 centre = rect->matrix().transformPoint({rect->rect().center().x, rect->rect().center().y, 0});
    // The canvas root maps interface units onto the window, y flipped.
    Vec3 shift = RectTransform::of(canvas->object()).matrix().transformVector({offset.x, offset.y, 0});
    // At a canvas scale of 1.5, an offset of (10, 20) moves the point 15 pixels right and 30 up,
    // so y falls by 30.
    point = {centre.x + shift.x, centre.y + shift.y};
    return true;
}

}  // namespace sb::ui

/*
 * Turns a finger on the stick's base into a knob offset and a direction for the input manager.
 * Touch events move the knob while the finger is down, and the per-frame update glides it home
 * afterwards; returnToStartPos passes control between the two, cleared by a press and set by a
 * release.
 */
#include "game/frame/ui_joystick.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

[[maybe_unused]] static const auto uiJoystickType = sb::registerComponent<UIJoystick>("UIJoystick");

void UIJoystick::onEnable() {
    returnToStartPos = true;
    parentRect = &sb::ui::RectTransform::of(object());
    if (!handle) {
        sb::logError("UIJoystick on '", object().path(), "': no handle to move; the stick stays centred");
        return;
    }
    handle->object().setParent(&object(), false);
    // The knob's anchored position is then its offset from the centre.
    handle->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
}

void UIJoystick::update() {
    if (!inputmanager) inputmanager = world().findActive<InputManager>();
    if (!returnToStartPos) return;
    const sb::Vec2 o = offset();
    if (o.length() > FLT_MIN) {
        // At speed 8 and 60 frames a second a frame takes off about 13%, so an offset of 40
        // becomes about 34.7.
        setOffset(o - o * autoReturnSpeed * time().deltaTime);
        sendDirection({});
    } else {
        returnToStartPos = false;
    }
}

void UIJoystick::OnPointerDown(sb::ui::PointerEventData& e) {
    returnToStartPos = false;
    sendDirection(followTouch(e).normalized());
}

// The knob follows the finger from its first movement, not after the drag threshold.
void UIJoystick::OnInitializePotentialDrag(sb::ui::PointerEventData& e) { e.useDragThreshold = false; }

void UIJoystick::OnDrag(sb::ui::PointerEventData& e) { sendDirection(followTouch(e).normalized()); }

void UIJoystick::OnPointerUp(sb::ui::PointerEventData&) { returnToStartPos = true; }

// A radius of zero fails the comparison, so it is never divided by.
sb::Vec2 UIJoystick::Coordinates() const {
    const sb::Vec2 o = offset();
    return o.length() < radius ? o / radius : o.normalized();
}

sb::Vec2 UIJoystick::offset() const { return handle ? handle->anchoredPosition : sb::Vec2{}; }

void UIJoystick::setOffset(sb::Vec2 o) {
    if (handle) handle->anchoredPosition = o;
}

// If the touch cannot be converted, the knob keeps its last offset. With radius 40, a touch at
// (60, 80) from the centre is pulled in to (24, 32). The result is read back from the knob, so
// without a handle it is zero.
sb::Vec2 UIJoystick::followTouch(const sb::ui::PointerEventData& e) {
    sb::Vec2 local;
    sb::Vec2 o = offset();
    if (parentRect && parentRect->screenPointToLocalPoint(e.position, e.pressEventCamera, local))
        o = local - parentRect->rect().center();
    if (o.length() > radius) o = o.normalized() * radius;
    setOffset(o);
    return offset();
}

void UIJoystick::sendDirection(sb::Vec2 dir) {
    if (inputmanager) inputmanager->OnTouchScreenJoystickEvent(dir);
}

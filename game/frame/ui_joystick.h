#pragma once
// The on-screen stick, on the stick's base area. While a finger is down it sends the
// direction from the centre to the knob at full length, however far the finger is, so
// the player walks at full speed any way; released, the knob glides back to the centre
// and the zero direction goes out every frame until it is there.
#include <cfloat>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/rect_transform.h"
#include "game/frame/input_manager.h"

class UIJoystick : public sb::Component,
                   public sb::ui::PointerDownHandler,
                   public sb::ui::InitializePotentialDragHandler,
                   public sb::ui::DragHandler,
                   public sb::ui::PointerUpHandler {
public:
    sb::Ref<sb::ui::RectTransform> handle;      // the knob; kept anchored at the base's centre
    float radius = 40;                          // farthest the knob leaves the centre, interface units
    float autoReturnSpeed = 8;                  // share of the offset the released knob loses per second
    bool returnToStartPos = false;              // the knob is gliding back; set whenever enabled
    sb::Ref<sb::ui::RectTransform> parentRect;  // where touches become knob positions: the own rectangle
    sb::Ref<InputManager> inputmanager;         // found in the scene when unset

    template <class Visit> void fields(Visit& v) {
        v("handle", handle);
        v("radius", radius);
        v("autoReturnSpeed", autoReturnSpeed);
        v("returnToStartPos", returnToStartPos);
        v("parentRect", parentRect);
        v("inputmanager", inputmanager);
    }

    void onEnable() override;
    void update() override;

    void OnPointerDown(sb::ui::PointerEventData& e) override;
    void OnInitializePotentialDrag(sb::ui::PointerEventData& e) override;
    void OnDrag(sb::ui::PointerEventData& e) override;
    void OnPointerUp(sb::ui::PointerEventData& e) override;

    // The knob's offset over the radius, of length 1 at the rim.
    sb::Vec2 Coordinates() const;

private:
    sb::Vec2 offset() const;
    void setOffset(sb::Vec2 offset);
    // Moves the knob under the touch, no farther than the radius, and answers its offset.
    sb::Vec2 followTouch(const sb::ui::PointerEventData& e);
    void sendDirection(sb::Vec2 dir);
};

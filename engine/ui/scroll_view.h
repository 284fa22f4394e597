#pragma once
// A scrolling list: dragging (or the wheel) moves the content rectangle inside the
// viewport, which clips it (give the viewport a RectMask). Clamped movement keeps the
// content covering the viewport; a released drag glides on and slows down. Real time,
// so lists scroll while the game is paused. The content is expected to be a direct,
// unscaled child of the viewport.
#include <span>

#include "engine/core/component_registry.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/ui_types.h"

namespace sb::ui {

class RectTransform;

enum class MovementType { Unrestricted, Clamped };
inline std::span<const EnumEntry> enumNames(MovementType*) {
    static constexpr EnumEntry e[] = {{"Unrestricted", 0}, {"Clamped", 1}};
    return e;
}

class ScrollView : public Component,
                   public InitializePotentialDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public ScrollHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;       // this object's rectangle when not set
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    bool inertia = true;
    float decelerationRate = 0.135f;   // velocity left after one second of gliding
    float scrollSensitivity = 20;      // interface units per wheel step

    template <class Visit> void fields(Visit& v) {
        v("content", content);
        v("viewport", viewport);
        v("horizontal", horizontal);
        v("vertical", vertical);
        v("movementType", movementType);
        v("inertia", inertia);
        v("decelerationRate", decelerationRate);
        v("scrollSensitivity", scrollSensitivity);
    }

    void onDisable() override;
    void update() override;

    // 0 shows the bottom (left) end, 1 the top (right) end.
    float verticalNormalizedPosition() const;
    void setVerticalNormalizedPosition(float t);
    float horizontalNormalizedPosition() const;
    void setHorizontalNormalizedPosition(float t);
    Vec2 velocity() const { return velocity_; }
    void stopMovement() { velocity_ = {}; }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

private:
    RectTransform& view() const;
    // The content's rectangle in the viewport's space.
    Rect contentBounds() const;
    // How far the content must move so it covers the viewport (Clamped).
    Vec2 overshoot(Vec2 contentOffset) const;
    void moveContentTo(Vec2 anchoredPosition);

    bool dragging_ = false;
    Vec2 pointerStart_;
    Vec2 contentStart_;
    Vec2 velocity_;      // interface units per second
    Vec2 lastPosition_;
};

}  // namespace sb::ui

/*
 * Keeps a value within a range, shows it by moving anchors, and changes it from pointers and keys.
 * Changes made after setup pass through set, which clamps, redraws and then raises onValueChanged
 * if asked to. Pointer positions become a fraction of the area's length and reach set through
 * setNormalizedValue.
 */
#include "engine/ui/slider.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace sb::ui {

[[maybe_unused]] static const auto sliderType = registerComponent<Slider>("Slider");

void Slider::onEnable() {
    Selectable::onEnable();
    // Assigned directly, so bringing a stored value into range raises no event.
    value_ = clampValue(value_);
    updateVisuals();
}

// Content may set the value after the slider was enabled.
void Slider::start() {
    value_ = clampValue(value_);
    updateVisuals();
}

float Slider::clampValue(float v) const {
    // Sorting the ends lets the minimum be larger than the maximum.
    float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    v = clamp(v, lo, hi);
    return wholeNumbers_ ? std::round(v) : v;
}

void Slider::set(float v, bool notify) {
    v = clampValue(v);
    // Compared after clamping: in a range of 0 to 1 with the value at 1, setValue(5) raises
    // nothing.
    bool changed = v != value_;
    value_ = v;
    // Runs even for an unchanged value, because a new range moves its fraction, and before the
    // event, so listeners find the visuals up to date.
    updateVisuals();
    if (changed && notify) onValueChanged.raise(v);
}

void Slider::setValue(float v) { set(v, true); }
void Slider::setValueWithoutNotify(float v) { set(v, false); }

void Slider::setRange(float minValue, float maxValue) {
    minValue_ = minValue;
    maxValue_ = maxValue;
    set(value_, true);
}

void Slider::setWholeNumbers(bool on) {
    wholeNumbers_ = on;
    set(value_, true);
}

float Slider::normalizedValue() const {
    // An empty range has no fraction; 0 avoids dividing by zero.
    if (std::fabs(maxValue_ - minValue_) < 1e-9f) return 0;
    return clamp01((value_ - minValue_) / (maxValue_ - minValue_));
}

void Slider::updateVisuals() {
    float t = normalizedValue();
    int axis = horizontal() ? 0 : 1;
    auto set = [axis](Vec2& v, float f) { (axis == 0 ? v.x : v.y) = f; };
    if (RectTransform* fill = fillRect.get()) {
        Vec2 mn{0, 0}, mx{1, 1};
        // At t = 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed.
        if (reversed()) set(mn, 1 - t);
        else set(mx, t);
        fill->setAnchors(mn, mx);
    }
    // Both anchors get the same position along the axis, so the handle sits at a point and still
    // spans the other axis.
    if (RectTransform* handle = handleRect.get()) {
        Vec2 mn{0, 0}, mx{1, 1};
        float at = reversed() ? 1 - t : t;
        set(mn, at);
        set(mx, at);
        handle->setAnchors(mn, mx);
    }
}

void Slider::followPointer(const PointerEventData& e) {
    // The area the fill (or handle) moves in: its parent, else the slider itself.
    RectTransform* area = &rectTransform();
    // The parent is measured because the fill's own size changes with the value.
    RectTransform* moving = fillRect ? fillRect.get() : handleRect.get();
    if (moving && moving->object().parent())
        if (auto* p = moving->object().parent()->get<RectTransform>()) area = p;
    Vec2 local;
    if (!area->screenPointToLocalPoint(e.position, e.pressEventCamera, local)) return;
    Rect r = area->rect();
    float size = horizontal() ? r.width : r.height;
    if (size <= 0) return;
    // In an area 200 long, a pointer 50 from its start gives 0.25, which becomes 0.75 when
    // reversed.
    float t = clamp01(((horizontal() ? local.x - r.x : local.y - r.y)) / size);
    setNormalizedValue(reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (isInteractable()) followPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (isInteractable()) followPointer(e);
}

void Slider::OnMove(AxisEventData& e) {
    bool along = horizontal() ? (e.moveDir == MoveDirection::Left || e.moveDir == MoveDirection::Right)
                              : (e.moveDir == MoveDirection::Up || e.moveDir == MoveDirection::Down);
    // Keys across the slider's axis go on to navigation, so the selection can leave it.
    if (!isInteractable() || !along) {
        Selectable::OnMove(e);
        return;
    }
    // Keys step a tenth of the range (or one whole number) toward the pressed side.
    bool increase = e.moveDir == MoveDirection::Right || e.moveDir == MoveDirection::Up;
    if (reversed()) increase = !increase;
    // A range of 0 to 50 steps by 5; set stops it at the ends.
    float step = wholeNumbers_ ? 1.0f : (maxValue_ - minValue_) * 0.1f;
    setValue(value_ + (increase ? step : -step));
}

}  // namespace sb::ui

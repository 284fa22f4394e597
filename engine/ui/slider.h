/*
 * Declares a selectable widget whose value is read as a plain number or as a fraction of its
 * range. The range, rounding and value are private because changing one may require clamping,
 * redrawing and an event.
 */
#pragma once
// A value between a minimum and a maximum, shown by a fill rectangle (and a handle)
// anchored along the slider's direction; pointers drag it when interactable.
#include <span>

#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace sb::ui {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
inline std::span<const EnumEntry> enumNames(SliderDirection*) {
    static constexpr EnumEntry e[] = {
        {"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}};
    return e;
}

class Slider : public Selectable, public DragHandler, public InitializePotentialDragHandler {
public:
    // updateVisuals overwrites the anchors of both rectangles; either may be left unset.
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    // A plain field: assigning it redraws nothing until the next set, start or enable.
    SliderDirection direction = SliderDirection::LeftToRight;

    // Reaches the private members directly, so a value stored through it is not clamped until
    // onEnable or start.
    template <class Visit> void fields(Visit& v) {
        Selectable::fields(v);
        v("fillRect", fillRect);
        v("handleRect", handleRect);
        v("direction", direction);
        v("minValue", minValue_);
        v("maxValue", maxValue_);
        v("wholeNumbers", wholeNumbers_);
        v("value", value_);
    }

    // Raised with the new value when it changes (not by setValueWithoutNotify).
    Event<float> onValueChanged;

    void onEnable() override;
    void start() override;

    float value() const { return value_; }
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float normalizedValue() const;
    // Clamps t first because the lerp does not; 0.25 in a range of 0 to 8 sets 2 and notifies.
    void setNormalizedValue(float t) { setValue(lerpUnclamped(minValue_, maxValue_, clamp01(t))); }
    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    void setRange(float minValue, float maxValue);
    bool wholeNumbers() const { return wholeNumbers_; }
    void setWholeNumbers(bool on);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    // The press already moves the value, so a threshold would only make the drag lag behind it.
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
    void OnMove(AxisEventData& e) override;

private:
    float clampValue(float v) const;
    void set(float v, bool notify);
    void updateVisuals();
    void followPointer(const PointerEventData& e);
    bool horizontal() const { return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft; }
    // Local y grows upward, so TopToBottom is the reversed vertical direction.
    bool reversed() const { return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom; }

    float minValue_ = 0;
    float maxValue_ = 1;
    bool wholeNumbers_ = false;
    float value_ = 0;
};

}  // namespace sb::ui

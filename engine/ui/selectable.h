#pragma once
// Base of interactive widgets: interactable or not, a colour tint per state on its
// target graphic, and navigation neighbours for keys and joypads.
#include <span>

#include "engine/core/component_registry.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/event_handlers.h"

namespace sb::ui {

class Graphic;
class RectTransform;

enum class Transition { None, ColorTint };
inline std::span<const EnumEntry> enumNames(Transition*) {
    static constexpr EnumEntry e[] = {{"None", 0}, {"ColorTint", 1}};
    return e;
}

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;

    template <class Visit> void fields(Visit& v) {
        v("normalColor", normalColor);
        v("highlightedColor", highlightedColor);
        v("pressedColor", pressedColor);
        v("selectedColor", selectedColor);
        v("disabledColor", disabledColor);
        v("colorMultiplier", colorMultiplier);
    }
};

// Automatic finds the nearest selectable in the pressed direction on screen;
// Horizontal and Vertical do that along one axis only; Explicit uses the four objects.
enum class NavigationMode { None, Horizontal, Vertical, Automatic, Explicit };
inline std::span<const EnumEntry> enumNames(NavigationMode*) {
    static constexpr EnumEntry e[] = {
        {"None", 0}, {"Horizontal", 1}, {"Vertical", 2}, {"Automatic", 3}, {"Explicit", 4}};
    return e;
}

struct Navigation {
    NavigationMode mode = NavigationMode::Automatic;
    ObjectRef selectOnUp, selectOnDown, selectOnLeft, selectOnRight;  // Explicit only

    template <class Visit> void fields(Visit& v) {
        v("mode", mode);
        v("selectOnUp", selectOnUp);
        v("selectOnDown", selectOnDown);
        v("selectOnLeft", selectOnLeft);
        v("selectOnRight", selectOnRight);
    }
};

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public SelectHandler,
                   public DeselectHandler,
                   public MoveHandler {
public:
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;
    Navigation navigation;

    template <class Visit> void fields(Visit& v) {
        v("interactable", interactable_);
        v("transition", transition);
        v("colors", colors);
        v("targetGraphic", targetGraphic);
        v("navigation", navigation);
    }

    void onEnable() override;
    void onDisable() override;

    bool interactable() const { return interactable_; }
    void setInteractable(bool on);
    // Interactable, enabled and on an active object.
    bool isInteractable() const { return interactable_ && isActiveAndEnabled(); }
    SelectionState state() const;
    RectTransform& rectTransform() const;
    // The graphic that shows the state: targetGraphic, else the one on this object.
    Graphic* graphic() const;

    // Neighbours for navigation, or null.
    Selectable* findSelectableOnUp() const;
    Selectable* findSelectableOnDown() const;
    Selectable* findSelectableOnLeft() const;
    Selectable* findSelectableOnRight() const;
    Selectable* findSelectable(MoveDirection direction) const;
    // Makes this the selected object of the current event system.
    void select();

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnSelect(BaseEventData& e) override;
    void OnDeselect(BaseEventData& e) override;
    void OnMove(AxisEventData& e) override;

protected:
    void applyState();

    bool interactable_ = true;
    bool pointerDown_ = false;
    bool pointerInside_ = false;
    bool hasSelection_ = false;
};

}  // namespace sb::ui

#pragma once
// The touch layout editor: a full-screen page over the menus with a stand-in for the
// stick and each button, placed where the touch controls are. A finger drags one,
// two fingers pinch the chosen one, the - and + buttons resize it, Next chooses
// another (for keys and joypads); Reset goes back to content's layout, Done stores the
// layout for this shape of screen. Every edit keeps the pieces on the screen and apart.
#include <map>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/text.h"
#include "game/frame/touch_layout.h"

class UITouchLayout;

class TouchLayoutEditor : public sb::Component,
                          public sb::ui::PointerDownHandler,
                          public sb::ui::InitializePotentialDragHandler,
                          public sb::ui::DragHandler,
                          public sb::ui::PointerUpHandler {
public:
    sb::ObjectRef pieces;             // holds one stand-in per control, named as the control's piece
    sb::Ref<sb::ui::Text> hintText;   // says what is chosen and what happened
    sb::ObjectRef returnTo;           // shown again when the editor closes (the controls panel)
    float sizeStep = 1.1f;            // factor of one - or + press
    sb::Color pieceColor = sb::Color::white();
    sb::Color chosenColor{0.949f, 0.639f, 0.227f, 1};

    template <class Visit> void fields(Visit& v) {
        v("pieces", pieces);
        v("hintText", hintText);
        v("returnTo", returnTo);
        v("sizeStep", sizeStep);
        if (!(sizeStep > 1)) v.reject("sizeStep", "a number above 1");
        v("pieceColor", pieceColor);
        v("chosenColor", chosenColor);
    }

    void onEnable() override;
    void onDisable() override;

    void Grow();
    void Shrink();
    void NextPiece();
    void ResetLayout();
    void Done();

    void OnPointerDown(sb::ui::PointerEventData& e) override;
    void OnInitializePotentialDrag(sb::ui::PointerEventData& e) override;
    void OnDrag(sb::ui::PointerEventData& e) override;
    void OnPointerUp(sb::ui::PointerEventData& e) override;

    const TouchPieces& layout() const { return layout_; }

private:
    UITouchLayout* findLayout() const;
    sb::Vec2 toCanvas(sb::Vec2 windowPoint) const;
    void resizeChosen(float size);
    void show();
    void hint(const std::string& text);

    TouchPieces layout_, defaults_;
    sb::Vec2 canvas_;
    int chosen_ = 0;
    std::map<int, sb::Vec2> fingers_;  // pointer id -> interface point
    sb::Vec2 grabOffset_;              // chosen piece's centre minus the dragging finger
    int dragging_ = -1;                // pointer id moving the chosen piece
    std::optional<float> pinchStart_;  // finger distance when the pinch began
    float pinchSize_ = 0;              // the piece's size then
};

#pragma once
// Interfaces a component implements to receive interface events. The event system
// calls every enabled component of the receiving object that implements one.
// The callback names are the game's own (PascalCase), so game widgets override them.
#include "engine/ui/event_data.h"

namespace sb::ui {

struct PointerEnterHandler { virtual ~PointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData& e) = 0; };
struct PointerExitHandler { virtual ~PointerExitHandler() = default; virtual void OnPointerExit(PointerEventData& e) = 0; };
struct PointerDownHandler { virtual ~PointerDownHandler() = default; virtual void OnPointerDown(PointerEventData& e) = 0; };
struct PointerUpHandler { virtual ~PointerUpHandler() = default; virtual void OnPointerUp(PointerEventData& e) = 0; };
struct PointerClickHandler { virtual ~PointerClickHandler() = default; virtual void OnPointerClick(PointerEventData& e) = 0; };
// Called on press for what may be dragged; may turn off the drag threshold.
struct InitializePotentialDragHandler {
    virtual ~InitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct BeginDragHandler { virtual ~BeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData& e) = 0; };
struct DragHandler { virtual ~DragHandler() = default; virtual void OnDrag(PointerEventData& e) = 0; };
struct EndDragHandler { virtual ~EndDragHandler() = default; virtual void OnEndDrag(PointerEventData& e) = 0; };
struct ScrollHandler { virtual ~ScrollHandler() = default; virtual void OnScroll(PointerEventData& e) = 0; };
struct SelectHandler { virtual ~SelectHandler() = default; virtual void OnSelect(BaseEventData& e) = 0; };
struct DeselectHandler { virtual ~DeselectHandler() = default; virtual void OnDeselect(BaseEventData& e) = 0; };
struct MoveHandler { virtual ~MoveHandler() = default; virtual void OnMove(AxisEventData& e) = 0; };
struct SubmitHandler { virtual ~SubmitHandler() = default; virtual void OnSubmit(BaseEventData& e) = 0; };
struct CancelHandler { virtual ~CancelHandler() = default; virtual void OnCancel(BaseEventData& e) = 0; };

}  // namespace sb::ui

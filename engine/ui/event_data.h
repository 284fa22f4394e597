#pragma once
// What event handlers receive.
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace sb::ui {

class EventSystem;
class UiCamera;

enum class MoveDirection { Left, Up, Right, Down, None };

struct BaseEventData {
    EventSystem* eventSystem = nullptr;
    bool used = false;  // a handler may mark the event as dealt with

    explicit BaseEventData(EventSystem* es = nullptr) : eventSystem(es) {}
    SceneObject* selectedObject() const;
    void use() { used = true; }
};

struct PointerEventData : BaseEventData {
    int pointerId = 0;
    Vec2 position;          // window pixels, top-left origin
    Vec2 delta;             // since the last event of this pointer
    Vec2 pressPosition;
    const UiCamera* pressEventCamera = nullptr;  // null over an overlay canvas
    const UiCamera* enterEventCamera = nullptr;
    ObjectRef pointerEnter;       // what the pointer is over
    ObjectRef pointerPress;       // what took the press (or would take the click)
    ObjectRef pointerDrag;        // what takes the drag
    ObjectRef pointerCurrentRaycast;  // the top-most graphic's object under the pointer
    bool pressed = false;
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    Vec2 scrollDelta;

    using BaseEventData::BaseEventData;
};

struct AxisEventData : BaseEventData {
    MoveDirection moveDir = MoveDirection::None;
    using BaseEventData::BaseEventData;
};

}  // namespace sb::ui

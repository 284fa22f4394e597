/*
 * Turns raw pointer, scroll and navigation input into handler calls on interface objects. Each
 * pointer id has a stored state that carries hover, press and drag from one event to the next; a
 * raycast finds the object under the pointer, and handlers are looked up on it or its parents.
 * Navigation, submit and cancel go to the selected object instead. Handlers may destroy objects or
 * this component, so methods hold pointer states by shared_ptr, keep objects in refs and check a
 * ref to themselves before touching members again.
 */
#include "engine/ui/event_system.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/ui_system.h"

namespace sb::ui {

[[maybe_unused]] static const auto eventSystemType = registerComponent<EventSystem>("EventSystem");

SceneObject* BaseEventData::selectedObject() const { return eventSystem ? eventSystem->selected() : nullptr; }

void EventSystem::onEnable() { UiSystem::of(world()).addEventSystem(this); }

void EventSystem::onDisable() {
    UiSystem::of(world()).removeEventSystem(this);
    // Whatever is held gets its release, so no widget stays pressed.
    std::vector<int> ids;
    // The ids are copied first because pointerLeave erases from pointers_ while handlers run.
    for (const auto& [id, p] : pointers_) ids.push_back(id);
    Ref<Component> self(this);
    for (int id : ids)
        if (self) pointerLeave(id);
    if (self) pointers_.clear();
}

void EventSystem::start() {
    // A selection made before start wins over the content's default.
    if (firstSelected && !selected_) setSelected(firstSelected.get());
}

EventSystem* EventSystem::current(World& world) { return UiSystem::of(world).eventSystem(); }

// Creates the state on a pointer's first event. Callers keep the returned shared_ptr, so the data
// outlives an erase from the map by a handler.
std::shared_ptr<PointerEventData> EventSystem::state(int pointerId) {
    auto& slot = pointers_[pointerId];
    if (!slot) {
        slot = std::make_shared<PointerEventData>(this);
        slot->pointerId = pointerId;
    }
    return slot;
}

const PointerEventData* EventSystem::pointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : it->second.get();
}

// Answers from the pointer's last raycast, without casting again; a pointer not seen yet counts as
// not over the interface.
bool EventSystem::isPointerOverUi(int pointerId) const {
    const PointerEventData* p = pointer(pointerId);
    return p && p->pointerCurrentRaycast;
}

// Records the first hit and its camera in the state. With no hit both become null, which clears
// what the previous event left there.
SceneObject* EventSystem::hitUnder(PointerEventData& p) {
    auto hits = UiSystem::of(world()).raycast(p.position);
    p.pointerCurrentRaycast = hits.empty() ? nullptr : hits.front().object;
    p.enterEventCamera = hits.empty() ? nullptr : hits.front().camera;
    return p.pointerCurrentRaycast.get();
}

void EventSystem::updateHover(PointerEventData& p, SceneObject* now) {
    SceneObject* old = p.pointerEnter.get();
    if (old == now) return;
    // Objects above both stay entered; exits run from the old object up, enters from the new one up.
    SceneObject* common = nullptr;
    // Finds the nearest object that is `old` or above it and also is or contains `now`. Moving
    // from Panel/A to Panel/B gives Panel, so A exits, B enters and Panel hears nothing. When
    // `now` is null there is no common object and the whole chain exits.
    for (SceneObject* a = old; a && !common; a = a->parent())
        if (now && (a == now || now->isChildOf(a))) common = a;
    // Set before the handlers run, so they already see the new object in the event.
    p.pointerEnter = now;
    for (ObjectRef o = old; o && o.get() != common; o = o->parent())
        execute<PointerExitHandler>(o.get(), [&](PointerExitHandler& h) { h.OnPointerExit(p); });
    for (ObjectRef o = now; o && o.get() != common; o = o->parent())
        execute<PointerEnterHandler>(o.get(), [&](PointerEnterHandler& h) { h.OnPointerEnter(p); });
}

void EventSystem::pointerDown(int pointerId, Vec2 position) {
    Ref<Component> self(this);
    // A device that lost a release: finish the old press first.
    if (auto it = pointers_.find(pointerId); it != pointers_.end() && it->second->pressed) {
        pointerUp(pointerId, it->second->position);
        if (!self) return;
    }
    auto held = state(pointerId);
    PointerEventData& p = *held;
    p.delta = {};
    p.position = position;
    p.used = false;
    SceneObject* hit = hitUnder(p);
    updateHover(p, hit);
    p.pressed = true;
    p.dragging = false;
    p.eligibleForClick = true;
    p.useDragThreshold = true;
    p.pressPosition = position;
    p.pressEventCamera = p.enterEventCamera;
    ObjectRef hitRef = hit;

    // Touching something that cannot take the selection clears it.
    if (handlerInParents<SelectHandler>(hitRef.get()) != selected()) setSelected(nullptr, &p);

    SceneObject* pressed = executeHierarchy<PointerDownHandler>(hitRef.get(), [&](PointerDownHandler& h) {
        h.OnPointerDown(p);
    });
    if (!self || !isActiveAndEnabled()) return;  // a handler took the event system away
    // With no press handler in the chain, the nearest click handler takes the press, so an object
    // that only handles clicks can still match on release.
    if (!pressed) pressed = handlerInParents<PointerClickHandler>(hitRef.get());
    p.pointerPress = pressed;
    p.clickCount = 1;
    // The drag target is looked up separately from the press target, so a button inside a list can
    // take the press while the list takes the drag.
    p.pointerDrag = handlerInParents<DragHandler>(hitRef.get());
    if (p.pointerDrag)
        execute<InitializePotentialDragHandler>(p.pointerDrag.get(), [&](InitializePotentialDragHandler& h) {
            h.OnInitializePotentialDrag(p);
        });
}

void EventSystem::pointerMove(int pointerId, Vec2 position) {
    auto held = state(pointerId);
    PointerEventData& p = *held;
    p.delta = position - p.position;
    p.position = position;
    updateHover(p, hitUnder(p));
    if (!p.pressed || !p.pointerDrag) return;
    if (!p.dragging) {
        float threshold = float(dragThreshold);
        // Comparing squares avoids a square root. With a threshold of 10, a move of (6, 8) gives
        // 100, which is not below 100, so the drag starts.
        if (p.useDragThreshold && (position - p.pressPosition).sqrLength() < threshold * threshold) return;
        execute<BeginDragHandler>(p.pointerDrag.get(), [&](BeginDragHandler& h) { h.OnBeginDrag(p); });
        p.dragging = true;
        // A drag taken by something else (a list under a button) cancels the press.
        if (p.pointerPress != p.pointerDrag) {
            execute<PointerUpHandler>(p.pointerPress.get(), [&](PointerUpHandler& h) { h.OnPointerUp(p); });
            p.eligibleForClick = false;
            p.pointerPress = nullptr;
        }
    }
    // Also runs on the move that began the drag, so OnBeginDrag is followed at once by a first
    // OnDrag.
    execute<DragHandler>(p.pointerDrag.get(), [&](DragHandler& h) { h.OnDrag(p); });
}

void EventSystem::pointerUp(int pointerId, Vec2 position) {
    auto held = state(pointerId);
    PointerEventData& p = *held;
    p.delta = position - p.position;
    p.position = position;
    if (!p.pressed) return;
    // Released first, so a handler that ends this pointer (or the event system) cannot release it twice.
    p.pressed = false;
    SceneObject* hit = hitUnder(p);
    // Local copies keep the targets of this press fixed even if a handler changes the pointer's
    // state.
    ObjectRef press = p.pointerPress, drag = p.pointerDrag;
    bool dragging = p.dragging, click = p.eligibleForClick;
    Ref<Component> self(this);
    // Resolved before OnPointerUp runs, since that handler may rearrange or destroy objects.
    SceneObject* clickTarget = handlerInParents<PointerClickHandler>(hit);
    execute<PointerUpHandler>(press.get(), [&](PointerUpHandler& h) { h.OnPointerUp(p); });
    // A click needs the release to lead to the same object that took the press; sliding off a
    // button before letting go gives OnPointerUp alone.
    if (press && press.get() == clickTarget && click)
        execute<PointerClickHandler>(press.get(), [&](PointerClickHandler& h) { h.OnPointerClick(p); });
    if (dragging) execute<EndDragHandler>(drag.get(), [&](EndDragHandler& h) { h.OnEndDrag(p); });
    p.dragging = false;
    p.eligibleForClick = false;
    p.pointerPress = nullptr;
    p.pointerDrag = nullptr;
    if (!self || !isActiveAndEnabled()) return;
    // Reads the ref rather than `hit`, because a handler may have destroyed that object by now.
    updateHover(p, p.pointerCurrentRaycast.get());
}

void EventSystem::pointerLeave(int pointerId) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    auto held = it->second;
    Ref<Component> self(this);
    // The release happens at the last known position, so leaving while still over the pressed
    // object can complete a click.
    if (held->pressed) pointerUp(pointerId, held->position);
    if (!self) return;
    updateHover(*held, nullptr);
    // Erases by id because handlers may have changed the map and made `it` invalid.
    if (self) pointers_.erase(pointerId);
}

void EventSystem::scroll(int pointerId, Vec2 position, Vec2 delta) {
    auto held = state(pointerId);
    PointerEventData& p = *held;
    p.position = position;
    p.scrollDelta = delta;
    SceneObject* hit = hitUnder(p);
    executeHierarchy<ScrollHandler>(hit, [&](ScrollHandler& h) { h.OnScroll(p); });
    // The state is kept for later events, so the scroll amount is cleared to keep it from showing
    // up in them.
    p.scrollDelta = {};
}

bool EventSystem::navigate(MoveDirection direction) {
    AxisEventData d(this);
    d.moveDir = direction;
    // The result tells the caller whether the selected object had a handler for the move; submit
    // and cancel report the same way.
    return execute<MoveHandler>(selected(), [&](MoveHandler& h) { h.OnMove(d); });
}

bool EventSystem::submit() {
    BaseEventData d(this);
    return execute<SubmitHandler>(selected(), [&](SubmitHandler& h) { h.OnSubmit(d); });
}

bool EventSystem::cancel() {
    BaseEventData d(this);
    return execute<CancelHandler>(selected(), [&](CancelHandler& h) { h.OnCancel(d); });
}

void EventSystem::setSelected(SceneObject* object, BaseEventData* data) {
    // Refuses a selection change made from inside OnDeselect or OnSelect, which would otherwise
    // nest and leave the two calls out of order.
    if (selecting_) {
        logError("EventSystem on '", this->object().path(), "': cannot select '", object ? object->path() : "nothing",
                 "' while a selection change is running");
        return;
    }
    if (object == selected_.get()) return;
    // Held as a ref because OnDeselect may destroy the object about to be selected; the selection
    // then ends up empty.
    ObjectRef target = object;
    selecting_ = true;
    BaseEventData local(this);
    BaseEventData& d = data ? *data : local;
    ObjectRef old = selected_;
    execute<DeselectHandler>(old.get(), [&](DeselectHandler& h) { h.OnDeselect(d); });
    // Changes between the two calls: OnDeselect still sees the old selection, and OnSelect sees
    // the new one.
    selected_ = target;
    execute<SelectHandler>(target.get(), [&](SelectHandler& h) { h.OnSelect(d); });
    selecting_ = false;
}

}  // namespace sb::ui

#pragma once
// The interface's event system, one per scene. Whoever owns the devices feeds it:
// pointers (mouse, touches) by id and screen position, navigation directions, submit
// and cancel. Pointer events go to the top-most graphic under the pointer that takes
// rays, and from there up the hierarchy to the first object that handles them. Each
// pointer is tracked on its own, so a thumb on a joystick and another on a button work
// at the same time.
#include <map>
#include <memory>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/ui/component_kind.h"
#include "engine/ui/event_data.h"
#include "engine/ui/event_handlers.h"

namespace sb::ui {

class EventSystem : public Component {
public:
    int dragThreshold = 10;   // screen pixels a pressed pointer moves before a drag begins
    ObjectRef firstSelected;  // selected when the event system starts

    template <class Visit> void fields(Visit& v) {
        v("dragThreshold", dragThreshold);
        v("firstSelected", firstSelected);
    }

    void onEnable() override;
    void onDisable() override;
    void start() override;

    // The most recently enabled event system of the world, or null.
    static EventSystem* current(World& world);

    // Input feed. Positions are window pixels from the top-left, as devices report them.
    void pointerDown(int pointerId, Vec2 position);
    // A pressed pointer drags; a free one (the mouse) hovers.
    void pointerMove(int pointerId, Vec2 position);
    void pointerUp(int pointerId, Vec2 position);
    // The pointer is gone (a lifted finger, the mouse leaving the window): exit events
    // follow, and a press still held is released first.
    void pointerLeave(int pointerId);
    void scroll(int pointerId, Vec2 position, Vec2 delta);
    // To the selected object. Each answers whether a handler took it.
    bool navigate(MoveDirection direction);
    bool submit();
    bool cancel();

    SceneObject* selected() const { return selected_.get(); }
    // Deselects the old object, then selects the new one. Refused (with an error line)
    // from inside a select or deselect handler.
    void setSelected(SceneObject* object, BaseEventData* data = nullptr);
    bool alreadySelecting() const { return selecting_; }

    const PointerEventData* pointer(int pointerId) const;
    // Whether the pointer is over a graphic that takes rays.
    bool isPointerOverUi(int pointerId) const;

    // The nearest object, from `start` up, with an enabled component implementing H.
    template <class H> static SceneObject* handlerInParents(SceneObject* start);
    // Calls fn on every enabled component of `target` implementing H, in component order.
    template <class H, class Fn> static bool execute(SceneObject* target, Fn&& fn);
    // execute() on handlerInParents(start); answers the object that handled, or null.
    template <class H, class Fn> static SceneObject* executeHierarchy(SceneObject* start, Fn&& fn);

private:
    // Shared, so a handler that ends a pointer (or disables this) does not pull the
    // state from under the call still using it.
    std::shared_ptr<PointerEventData> state(int pointerId);
    SceneObject* hitUnder(PointerEventData& p);
    void updateHover(PointerEventData& p, SceneObject* now);

    std::map<int, std::shared_ptr<PointerEventData>> pointers_;
    ObjectRef selected_;
    bool selecting_ = false;
};

template <class H>
SceneObject* EventSystem::handlerInParents(SceneObject* start) {
    for (SceneObject* o = start; o; o = o->parent())
        for (const auto& c : o->components())
            if (c->isActiveAndEnabled() && isKind<H>(*c)) return o;
    return nullptr;
}

template <class H, class Fn>
bool EventSystem::execute(SceneObject* target, Fn&& fn) {
    if (!target) return false;
    // A handler may add or destroy components: walk safe references to a snapshot.
    std::vector<Ref<Component>> handlers;
    for (const auto& c : target->components())
        if (c->isActiveAndEnabled() && isKind<H>(*c)) handlers.emplace_back(c.get());
    bool any = false;
    for (auto& r : handlers) {
        Component* c = r.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        fn(*dynamic_cast<H*>(c));
        any = true;
    }
    return any;
}

template <class H, class Fn>
SceneObject* EventSystem::executeHierarchy(SceneObject* start, Fn&& fn) {
    SceneObject* o = handlerInParents<H>(start);
    return o && execute<H>(o, fn) ? o : nullptr;
}

}  // namespace sb::ui

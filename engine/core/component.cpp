/*
 * Passes a component's requests on to its world: enable changes, routines and delayed calls. The
 * world holds the routines and the list of delayed calls, and entries are matched to a component
 * by their owner or target. The world is reached through object_, so a component must be attached
 * to an object before it uses these.
 */
#include "engine/core/component.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace sb {

World& Component::world() const { return object_->world(); }
Time& Component::time() const { return object_->world().time(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Only the flag changes when the component is destroyed, not yet awoken or on an inactive
    // object. One that is merely pending destruction (state 1) still goes on to the world.
    if (destroyState_ == 2 || !object_->activeInHierarchy() || !awoken_) return;
    if (enabled) world().awakeAndEnable(this);
    else world().disableComponent(this);
}

RoutineHandle Component::startRoutine(Routine routine, std::string name) {
    return world().routines().start(*this, std::move(routine), std::move(name));
}

void Component::stopRoutine(std::string_view name) { world().routines().stop(*this, name); }
void Component::stopRoutine(const RoutineHandle& handle) { world().routines().stop(handle); }
void Component::stopAllRoutines() { world().routines().stopAll(*this); }
bool Component::isRoutineRunning(std::string_view name) const { return world().routines().isRunning(*this, name); }

void Component::invoke(std::string_view message, float delaySeconds, MessageArg arg) {
    // Checked now, so a misspelt name is logged at the call rather than after the delay.
    if (!type_->handler(message)) {
        logError(type_->name, " on '", object_->path(), "' does not answer \"", message, "\", so it cannot be invoked");
        return;
    }
    World& w = world();
    // A negative delay counts as 0; at game time 10, a delay of 2.5 is due at 12.5. The rising
    // order number tells apart calls due at the same moment.
    w.delayedCalls_.push_back({Ref<Component>(this), std::string(message), std::move(arg),
                               w.time_.time + double(delaySeconds > 0 ? delaySeconds : 0), ++w.delayedOrder_});
}

// Removes all pending calls of this message, since invoke adds an entry each time without looking
// for an earlier one.
void Component::cancelInvoke(std::string_view message) {
    std::erase_if(world().delayedCalls_,
                  [&](const World::DelayedCall& d) { return d.target == this && d.message == message; });
}

void Component::cancelInvokes() {
    std::erase_if(world().delayedCalls_, [&](const World::DelayedCall& d) { return d.target == this; });
}

bool Component::isInvoking(std::string_view message) const {
    for (const auto& d : world().delayedCalls_)
        if (d.target == this && d.message == message) return true;
    return false;
}

bool Component::isInvoking() const {
    for (const auto& d : world().delayedCalls_)
        if (d.target == this) return true;
    return false;
}

}  // namespace sb

#pragma once
// Components: behaviour and data on a scene object. Override only the callbacks you
// need; the world calls a callback only on types that override it.
//
// Lifecycle, per component: awake (once, when its object is first active) -> onEnable
// -> start (once, before its first update or fixed update) -> fixedUpdate / update /
// lateUpdate -> onDisable -> onDestroy. onEnable / onDisable follow every change of the
// component's enabled flag or its object's activity.
#include <string>
#include <string_view>

#include "engine/core/message.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"

namespace sb {

class SceneObject;
class World;
class Collider;
struct ComponentType;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    // Filled by physics: another collider started to overlap a trigger on this object
    // (or this object's collider entered a trigger).
    virtual void onTriggerEnter(Collider& /*other*/) {}

    SceneObject& object() const { return *object_; }
    World& world() const;
    Time& time() const;
    const ComponentType& type() const { return *type_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and its onEnable has run.
    bool isActiveAndEnabled() const { return enabledState_; }
    bool isDestroyed() const { return destroyState_ != 0; }

    // Components of a kind, next to this one.
    template <class T> T* get() const;

    // Timed routines. Starting one runs it up to its first wait. They stop when this
    // component is destroyed or its object is deactivated.
    RoutineHandle startRoutine(Routine routine, std::string name = {});
    void stopRoutine(std::string_view name);
    void stopRoutine(const RoutineHandle& handle);
    void stopAllRoutines();
    bool isRoutineRunning(std::string_view name) const;

    // Delayed calls by message name, on game time. The name must be one this
    // component's type answers.
    void invoke(std::string_view message, float delaySeconds, MessageArg arg = {});
    void cancelInvoke(std::string_view message);
    void cancelInvokes();
    bool isInvoking(std::string_view message) const;
    bool isInvoking() const;

private:
    friend class SceneObject;
    friend class World;
    SceneObject* object_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledState_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    int destroyState_ = 0;  // 1 pending, 2 destroyed
};

}  // namespace sb

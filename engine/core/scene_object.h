#pragma once
// Scene objects: a named node with a transform, children and components.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/draw_offset.h"
#include "engine/core/math.h"
#include "engine/core/message.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace sb {

class World;

class SceneObject : public Object {
public:
    ~SceneObject() override;

    World& world() const { return *world_; }
    ObjectRef ref() const { return ObjectRef(this); }

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int layer);
    void setLayer(std::string_view layerName);

    // Activity.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    bool isDestroyed() const { return destroyState_ != 0; }
    // Kept, with its children, when another scene loads.
    bool keepOnSceneLoad() const { return keepOnSceneLoad_; }
    void setKeepOnSceneLoad(bool keep);

    // Hierarchy.
    SceneObject* parent() const { return parent_; }
    SceneObject* root();
    size_t childCount() const { return children_.size(); }
    SceneObject* child(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    const std::vector<SceneObject*>& children() const { return children_; }
    // Keeps the world placement unless told otherwise.
    void setParent(SceneObject* parent, bool keepWorldPlacement = true);
    size_t siblingIndex() const;
    void setSiblingIndex(size_t index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling();
    bool isChildOf(const SceneObject* ancestor) const;
    // A descendant by "a/b/c" path relative to this object; null when absent.
    SceneObject* find(std::string_view path) const;
    // The path from the root, "Root/Child/Grandchild".
    std::string path() const;

    // Transform. Local values are relative to the parent.
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p; noteChange(); }
    void setLocalRotation(Quat r) { localRotation_ = r.normalized(); noteChange(); }
    void setLocalScale(Vec3 s) { localScale_ = s; noteChange(); }
    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void setPosition(Vec3 p);
    void setRotation(Quat r);
    void setPositionAndRotation(Vec3 p, Quat r) { setPosition(p); setRotation(r); }
    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    void translate(Vec3 worldOffset) { setPosition(position() + worldOffset); }
    void lookAt(Vec3 worldTarget, Vec3 up = Vec3::up());
    Mat4 localToWorld() const;
    Mat4 worldToLocal() const { return localToWorld().inverse(); }
    Vec3 transformPoint(Vec3 local) const { return localToWorld().transformPoint(local); }
    Vec3 inverseTransformPoint(Vec3 world) const { return worldToLocal().transformPoint(world); }
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(Vec3 world) const { return rotation().inverse() * world; }
    // Drawing only: a move on top of this object's placement and its subtree's, which
    // neither marks the object changed nor reaches logic, queries or the state dump.
    void setDrawOffset(const DrawOffset& offset) {
        drawOffset_ = offset;
        hasDrawOffset_ = true;
    }
    void clearDrawOffset() { hasDrawOffset_ = false; }
    bool hasOwnDrawOffset() const { return hasDrawOffset_; }
    const DrawOffset& drawOffset() const { return drawOffset_; }
    // Where the renderer puts this object: its placement under the nearest draw offset,
    // its own or an ancestor's.
    Mat4 drawnToWorld() const;
    // On its world's list of changed objects (see World::changedObjects).
    bool listedChanged() const { return changed_; }
    // Puts this object on its world's list of changed objects, once until the list is
    // cleared; also for state kept beside it, as a collider's fields. Only objects with
    // followed ones at or below them are listed: an animated bone costs nothing there.
    void noteChange() {
        if (!changed_ && followedBelow_ > 0) markChanged();
    }
    // Counts objects at or below this one whose changes a subsystem follows (the physics
    // world's colliders and bodies); `n` is +1 when one starts to be followed, -1 after.
    void addFollowed(int n);
    int followedBelow() const { return followedBelow_; }

    // Components. A component added to an active object is awoken and enabled at once
    // (unless the object is still being built).
    template <class T> T* add();
    Component* add(const ComponentType& type);
    Component* add(std::string_view typeName);  // null and an error line for an unknown name
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // The components as safe references, those pending destruction included: walk these
    // where a callback may add or destroy components, so none is skipped or touched once gone.
    std::vector<Ref<Component>> componentRefs() const;

    template <class T> T* get() const;
    template <class T> std::vector<T*> getAll() const;
    // This object first, then its descendants depth first in child order.
    template <class T> T* getInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> getAllInChildren(bool includeInactive = false) const;
    // This object first, then its ancestors.
    template <class T> T* getInParent() const;

    // Runs the handler of every component that answers the message, in component order.
    // Answers whether any did. Inactive objects receive nothing.
    bool send(std::string_view message, const MessageArg& arg = {}, Receiver receiver = Receiver::Optional);

private:
    friend class World;
    SceneObject(World& world, std::string name);
    Component* attach(std::unique_ptr<Component> c, const ComponentType& type);
    void refreshActivity();
    template <class Fn> void forEachInHierarchy(bool includeInactive, Fn&& fn) const;
    void markChanged();

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool keepOnSceneLoad_ = false;
    bool building_ = false;
    int destroyState_ = 0;  // 1 pending, 2 destroying
    size_t ownerSlot_ = 0;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::one();
    DrawOffset drawOffset_;
    bool hasDrawOffset_ = false;
    bool changed_ = false;
    size_t changedSlot_ = 0;  // index in the world's list of changed objects
    int followedBelow_ = 0;
};

template <class T>
T* SceneObject::add() {
    const ComponentType& t = ComponentRegistry::global().typeOf<T>();
    return static_cast<T*>(attach(std::unique_ptr<Component>(new T()), t));
}

template <class T>
T* SceneObject::get() const {
    for (const auto& c : components_)
        if (!c->isDestroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getAll() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (!c->isDestroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class Fn>
void SceneObject::forEachInHierarchy(bool includeInactive, Fn&& fn) const {
    if (!includeInactive && !activeInHierarchy_) return;
    if (!fn(*this)) return;
    for (SceneObject* c : children_) c->forEachInHierarchy(includeInactive, fn);
}

template <class T>
T* SceneObject::getInChildren(bool includeInactive) const {
    T* found = nullptr;
    forEachInHierarchy(includeInactive, [&](const SceneObject& o) {
        if (!found) found = o.get<T>();
        return !found;
    });
    return found;
}

template <class T>
std::vector<T*> SceneObject::getAllInChildren(bool includeInactive) const {
    std::vector<T*> out;
    forEachInHierarchy(includeInactive, [&](const SceneObject& o) {
        for (T* t : o.getAll<T>()) out.push_back(t);
        return true;
    });
    return out;
}

template <class T>
T* SceneObject::getInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (T* t = o->get<T>()) return t;
    return nullptr;
}

template <class T>
T* Component::get() const { return object_->get<T>(); }

}  // namespace sb

/*
 * Keeps a scene object's links, placement, activity and components consistent, even when callbacks
 * destroy or move objects midway. Only local placement is stored; world values are worked out by
 * walking up the parents on each call. Activity flows downwards: setActive and setParent end in
 * refreshActivity, which enables or disables components and then descends to the children. Changes
 * of placement or layer go through noteChange, which lists the object with the world if something
 * at or below it is followed.
 */
#include "engine/core/scene_object.h"

#include <algorithm>

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace sb {

SceneObject::SceneObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

// Leaves the changed list by swapping with its last entry, so removal needs no search. With [A, B,
// C] and A destroyed, C moves to slot 0, its changedSlot_ becomes 0 and the tail is popped. If
// this object is the last entry, the two assignments change nothing.
SceneObject::~SceneObject() {
    if (!changed_) return;
    auto& list = world_->changed_;
    list[changedSlot_] = list.back();
    list[changedSlot_]->changedSlot_ = changedSlot_;
    list.pop_back();
}

// Call only while changed_ is false, as noteChange checks: a second entry would outlive the
// object, because the destructor removes just one.
void SceneObject::markChanged() {
    changed_ = true;
    changedSlot_ = world_->changed_.size();
    world_->changed_.push_back(this);
}

// Ancestors are updated too, so noteChange can decide from one integer without walking the
// subtree.
void SceneObject::addFollowed(int n) {
    for (SceneObject* o = this; o; o = o->parent_) o->followedBelow_ += n;
}

void SceneObject::setLayer(int layer) {
    if (layer < 0 || layer >= Layers::kCount) {
        logError("layer ", layer, " is out of range for '", path(), "'");
        return;
    }
    layer_ = layer;
    noteChange();
}

void SceneObject::setLayer(std::string_view layerName) {
    int l = Layers::nameToLayer(layerName);
    if (l < 0) logError("unknown layer \"", layerName, "\" for '", path(), "'");
    else {
        layer_ = l;
        noteChange();
    }
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    refreshActivity();
}

// The flag goes to the root because a scene load looks at root objects only and destroys or keeps
// whole trees.
void SceneObject::setKeepOnSceneLoad(bool keep) { root()->keepOnSceneLoad_ = keep; }

void SceneObject::refreshActivity() {
    bool should = activeSelf_ && !building_ && destroyState_ != 2 && (!parent_ || parent_->activeInHierarchy_);
    // An unchanged result ends the descent here: a child's activity depends on its parent only
    // through this flag.
    if (should == activeInHierarchy_) return;
    activeInHierarchy_ = should;
    ObjectRef self(this);
    // Components added by a callback are enabled by attach(), as this object is already marked.
    for (const Ref<Component>& r : componentRefs()) {
        Component* c = r.get();
        if (!c || c->isDestroyed()) continue;
        if (should) {
            world_->awakeAndEnable(c);
        } else {
            world_->disableComponent(c);
            world_->routines().stopAll(*c);
        }
        if (!self || activeInHierarchy_ != should) return;  // a callback destroyed it or changed it again
    }
    // Copied as safe references because a callback may destroy or reparent children; those no
    // longer under this object are skipped below.
    std::vector<ObjectRef> kids(children_.begin(), children_.end());
    for (const ObjectRef& k : kids) {
        if (!self) return;
        if (k && k->parent_ == this) k->refreshActivity();
    }
}

SceneObject* SceneObject::root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

bool SceneObject::isChildOf(const SceneObject* ancestor) const {
    for (const SceneObject* o = parent_; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

void SceneObject::setParent(SceneObject* parent, bool keepWorldPlacement) {
    if (parent == parent_) return;
    // A cycle would make the parent walks in root(), path() and localToWorld() endless.
    if (parent == this || (parent && parent->isChildOf(this))) {
        logError("cannot parent '", path(), "' under its own descendant '", parent->path(), "'");
        return;
    }
    // Read before relinking, since these values are computed through the old parent.
    Vec3 pos = position();
    Quat rot = rotation();
    Vec3 scale = lossyScale();
    auto& oldList = parent_ ? parent_->children_ : world_->roots_;
    std::erase(oldList, this);
    // The subtree's followed count leaves the old ancestors here and joins the new ones after the
    // link changes. With 3 followed objects below, the old chain drops by 3 and the new one gains
    // 3.
    if (parent_ && followedBelow_) parent_->addFollowed(-followedBelow_);
    parent_ = parent;
    (parent_ ? parent_->children_ : world_->roots_).push_back(this);
    if (parent_ && followedBelow_) parent_->addFollowed(followedBelow_);
    noteChange();
    if (keepWorldPlacement) {
        setPosition(pos);
        setRotation(rot);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::one();
        // Turns the old world scale into a local one per axis: 2 under a parent scale of 4 becomes
        // 0.5. A parent scale of about zero cannot be divided out, so the world value is kept as
        // the local one.
        auto div = [](float a, float b) { return std::fabs(b) > 1e-9f ? a / b : a; };
        localScale_ = {div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)};
    }
    // The new parent may differ in activity from the old one, so components may be enabled or
    // disabled here.
    refreshActivity();
}

size_t SceneObject::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : world_->roots_;
    return size_t(std::find(list.begin(), list.end(), this) - list.begin());
}

void SceneObject::setSiblingIndex(size_t index) {
    auto& list = parent_ ? parent_->children_ : world_->roots_;
    std::erase(list, this);
    // Clamped after the erase, so the index counts positions among the other siblings. Moving A in
    // [A, B, C] to 2 gives [B, C, A]; setAsLastSibling passes 3, which is cut to 2.
    index = std::min(index, list.size());
    list.insert(list.begin() + std::ptrdiff_t(index), this);
}

void SceneObject::setAsLastSibling() {
    auto& list = parent_ ? parent_->children_ : world_->roots_;
    setSiblingIndex(list.size());
}

// Follows the first live child that matches each part and never backtracks, so of two siblings
// named "a" only the first is searched. Empty parts are skipped: "a//b" equals "a/b", and an empty
// path answers this object.
SceneObject* SceneObject::find(std::string_view path) const {
    const SceneObject* o = this;
    while (!path.empty() && o) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const SceneObject* next = nullptr;
        for (SceneObject* c : o->children_)
            if (c->name_ == part && !c->isDestroyed()) { next = c; break; }
        o = next;
    }
    return const_cast<SceneObject*>(o);
}

std::string SceneObject::path() const {
    std::string p = name_;
    for (const SceneObject* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
    return p;
}

Mat4 SceneObject::localToWorld() const {
    Mat4 m = Mat4::trs(localPosition_, localRotation_, localScale_);
    return parent_ ? parent_->localToWorld() * m : m;
}

Mat4 SceneObject::drawnToWorld() const {
    // The nearest offset wins and the search stops there; offsets further up are not added to it.
    for (const SceneObject* o = this; o; o = o->parent_)
        if (o->hasDrawOffset_) return o->drawOffset_.apply(localToWorld());
    return localToWorld();
}

Vec3 SceneObject::position() const {
    return parent_ ? parent_->localToWorld().transformPoint(localPosition_) : localPosition_;
}

Quat SceneObject::rotation() const {
    return parent_ ? (parent_->rotation() * localRotation_).normalized() : localRotation_;
}

Vec3 SceneObject::lossyScale() const {
    return parent_ ? Vec3::scale(parent_->lossyScale(), localScale_) : localScale_;
}

void SceneObject::setPosition(Vec3 p) {
    localPosition_ = parent_ ? parent_->worldToLocal().transformPoint(p) : p;
    noteChange();
}

void SceneObject::setRotation(Quat r) {
    // World rotation is parent times local, so the parent's inverse is applied on the left to
    // recover the local part.
    localRotation_ = parent_ ? (parent_->rotation().inverse() * r).normalized() : r.normalized();
    noteChange();
}

void SceneObject::lookAt(Vec3 worldTarget, Vec3 up) {
    Vec3 d = worldTarget - position();
    // A target within about 1e-6 units gives no usable direction, so the rotation stays as it was.
    if (d.sqrLength() > 1e-12f) setRotation(Quat::lookRotation(d, up));
}

Component* SceneObject::add(const ComponentType& type) {
    if (!type.create) {
        logError("component type ", type.name, " cannot be made from content");
        return nullptr;
    }
    return attach(type.create(), type);
}

Component* SceneObject::add(std::string_view typeName) {
    const ComponentType* t = ComponentRegistry::global().find(typeName);
    if (!t) {
        logError("unknown component type \"", typeName, "\" for '", path(), "'");
        return nullptr;
    }
    return add(*t);
}

Component* SceneObject::attach(std::unique_ptr<Component> c, const ComponentType& type) {
    // Only state 2 refuses; an object merely pending destruction (1) still accepts components.
    if (destroyState_ == 2) {
        logError("cannot add ", type.name, " to '", path(), "': it is being destroyed");
        return nullptr;
    }
    Component* raw = c.get();
    // Owner and type are set before registering and awakening, so code run from there can already
    // use them.
    raw->object_ = this;
    raw->type_ = &type;
    components_.push_back(std::move(c));
    world_->registerComponent(raw);
    if (activeInHierarchy_) world_->awakeAndEnable(raw);
    return raw;
}

std::vector<Ref<Component>> SceneObject::componentRefs() const {
    std::vector<Ref<Component>> out;
    out.reserve(components_.size());
    for (const auto& c : components_) out.emplace_back(c.get());
    return out;
}

// An inactive object counts as having no receiver, so Receiver::Required logs an error for it as
// well.
bool SceneObject::send(std::string_view message, const MessageArg& arg, Receiver receiver) {
    bool any = false;
    if (activeInHierarchy_) {
        ObjectRef self(this);
        // Receivers are the components present when the message came, held on the stack
        // for an object of a usual size: messages come with every blow, step and event.
        constexpr size_t kHeld = 16;
        Ref<Component> held[kHeld];
        std::vector<Ref<Component>> many;
        const size_t n = components_.size();
        Ref<Component>* refs = held;
        if (n > kHeld) {
            many.resize(n);
            refs = many.data();
        }
        // All references are taken before the first handler runs: components added by a handler
        // miss this message, and ones destroyed by it are skipped.
        for (size_t i = 0; i < n; ++i) refs[i] = components_[i].get();
        for (size_t i = 0; i < n; ++i) {
            Component* c = refs[i].get();
            if (!c || c->isDestroyed()) continue;
            const MessageHandler* h = c->type().handler(message);
            if (!h) continue;
            any = true;
            (*h)(*c, arg);
            if (!self) return true;  // destroyed immediately by the handler
        }
    }
    if (!any && receiver == Receiver::Required)
        logError("message \"", message, "\" has no receiver on '", path(), "'");
    return any;
}

}  // namespace sb

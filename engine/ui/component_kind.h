#pragma once
// Whether a component is of a kind, decided once per component type: walks over the
// interface ask this for every object and component, and dynamic casts would dominate.
#include <unordered_map>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"

namespace sb::ui {

template <class T>
bool isKind(const Component& c) {
    static std::unordered_map<const ComponentType*, bool> known;
    const ComponentType* t = &c.type();
    if (auto it = known.find(t); it != known.end()) return it->second;
    bool yes = dynamic_cast<const T*>(&c) != nullptr;
    known.emplace(t, yes);
    return yes;
}

// The first live component of the kind on an object, like SceneObject::get.
template <class T>
T* findKind(const SceneObject& o) {
    for (const auto& c : o.components())
        if (!c->isDestroyed() && isKind<T>(*c)) return dynamic_cast<T*>(c.get());
    return nullptr;
}

template <class T>
void findAllKind(const SceneObject& o, std::vector<T*>& out) {
    out.clear();
    for (const auto& c : o.components())
        if (!c->isDestroyed() && isKind<T>(*c)) out.push_back(dynamic_cast<T*>(c.get()));
}

}  // namespace sb::ui

#pragma once
// Safe references: a Ref reads as none once its object or component is destroyed.
#include <cstdint>
#include <type_traits>

#include "engine/core/object.h"

namespace sb {

class SceneObject;

struct RefBase {
    uint32_t index = 0;
    uint32_t generation = 0;

    Object* object() const { return Object::resolve(index, generation); }
    void set(const Object* o) {
        index = o ? o->handleIndex() : 0;
        generation = o ? o->handleGeneration() : 0;
    }
    void reset() { index = generation = 0; }
    bool operator==(const RefBase&) const = default;
};

template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* p) { set(p); }
    template <class U>
        requires std::is_base_of_v<T, U>
    Ref(const Ref<U>& o) : RefBase(o) {}

    Ref& operator=(const T* p) { set(p); return *this; }
    Ref& operator=(std::nullptr_t) { reset(); return *this; }

    // Targets are created only through Ref(T*), so the static cast is safe.
    T* get() const { return static_cast<T*>(object()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref&) const = default;
    bool operator==(const T* p) const { return get() == p; }
};

using ObjectRef = Ref<SceneObject>;

}  // namespace sb

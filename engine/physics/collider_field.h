#pragma once
// A collider's field that tells the physics world when it is written, so a step looks
// again at that collider alone instead of comparing every collider's fields.
//
//   box->size = {2, 1, 1};   // reaches the physics world by the next step or query
#include "engine/core/fields.h"

namespace sb {

class Collider;
// Lists the collider's object as changed; defined with Collider.
void colliderFieldWritten(Collider& c);

template <class T>
class ColliderField {
public:
    ColliderField(Collider* owner, T value) : owner_(owner), value_(value) {}
    ColliderField(const ColliderField&) = delete;
    ColliderField& operator=(const ColliderField& o) { return *this = o.value_; }
    ColliderField& operator=(const T& v) {
        value_ = v;
        colliderFieldWritten(*owner_);
        return *this;
    }
    operator const T&() const { return value_; }
    const T& get() const { return value_; }
    const T* operator->() const { return &value_; }
    bool operator==(const T& v) const { return value_ == v; }

private:
    Collider* owner_;
    T value_;
};

template <class T>
void visitField(FieldVisitor& v, const char* name, ColliderField<T>& f) {
    T x = f.get();
    visitField(v, name, x);
    if (!(x == f.get())) f = x;
}

}  // namespace sb

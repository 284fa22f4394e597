#pragma once
// Copies every declared field from one instance to another of the same type.
// References to objects the copier has been told about are remapped to their
// counterparts, so a copied tree points at its own objects; other references are kept.
// Shared records are copied once per identity, so sharing survives the copy.
#include <functional>
#include <memory>
#include <unordered_map>

#include "engine/core/fields.h"

namespace sb {

class FieldCopier {
public:
    FieldCopier();
    ~FieldCopier();
    FieldCopier(const FieldCopier&) = delete;
    FieldCopier& operator=(const FieldCopier&) = delete;

    void map(const Object* from, Object* to) { objects_[from] = to; }
    Object* mapped(const Object* from) const;

    // `visitFrom` and `visitTo` must declare the same fields (instances of one type).
    void copy(const std::function<void(FieldVisitor&)>& visitFrom, const std::function<void(FieldVisitor&)>& visitTo);

    template <HasFields T>
    void copy(T& from, T& to) {
        copy([&](FieldVisitor& v) { from.fields(v); }, [&](FieldVisitor& v) { to.fields(v); });
    }

private:
    struct State;
    std::unordered_map<const Object*, Object*> objects_;
    std::unique_ptr<State> state_;
};

}  // namespace sb

#pragma once
// A layer mask as a component field. Content writes it as a list of layer names
// (["Environment", "Enemy"]), so a misspelt layer fails the load where it stands
// instead of silently masking nothing.
#include "engine/core/fields.h"
#include "engine/core/layers.h"

namespace sb {

struct LayerMaskField {
    LayerMask bits = 0;

    constexpr LayerMaskField() = default;
    constexpr LayerMaskField(LayerMask m) : bits(m) {}
    constexpr operator LayerMask() const { return bits; }
    bool operator==(const LayerMaskField&) const = default;
};

void visitField(FieldVisitor& v, const char* name, LayerMaskField& x);

}  // namespace sb

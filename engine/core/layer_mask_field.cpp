#include "engine/core/layer_mask_field.h"

#include <vector>

namespace sb {

void visitField(FieldVisitor& v, const char* name, LayerMaskField& x) {
    // Each layer is an enumeration value named after the layer table as it stands now.
    std::vector<EnumEntry> names;
    for (int i = 0; i < Layers::kCount; ++i)
        if (const std::string& n = Layers::layerToName(i); !n.empty()) names.push_back({n.c_str(), i});

    std::vector<int> layers;
    for (int i = 0; i < Layers::kCount; ++i)
        if (x.bits & (LayerMask(1) << i)) layers.push_back(i);

    size_t n = layers.size();
    if (!v.beginList(name, n, false)) return;
    layers.resize(n, -1);  // an element the reader rejects stays -1 and adds no layer
    for (int& l : layers) v.enumValue(nullptr, l, names);
    v.endList();

    LayerMask bits = 0;
    for (int l : layers)
        if (l >= 0 && l < Layers::kCount) bits |= LayerMask(1) << l;
    x.bits = bits;
}

}  // namespace sb

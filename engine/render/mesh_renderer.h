#pragma once
// Draws a mesh with a material at its object's placement. Switching the component off
// hides it; the renderer counts only the enabled ones.
#include <memory>

#include "engine/render/drawable.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace sb {

class MeshRenderer : public Drawable {
public:
    PrimitiveType mesh = PrimitiveType::Box;
    std::shared_ptr<Material> sharedMaterial;  // none: plain white
    bool castShadows = true;
    int sortingOrder = 0;                      // transparent ones draw in this order, then far to near

    template <class Visit> void fields(Visit& v) {
        v("mesh", mesh);
        v("material", sharedMaterial);
        v("castShadows", castShadows);
        v("sortingOrder", sortingOrder);
    }

    // This renderer's own material, copied from the shared one on first use.
    Material& material();
    bool hasOwnMaterial() const { return ownMaterial_; }
    const Material& currentMaterial() const;

    // A mesh of one's own instead of a primitive.
    void setCustomMesh(std::shared_ptr<const Mesh> m) { custom_ = std::move(m); }
    const Mesh* meshData() const;

    void onEnable() override;
    void onDisable() override;

private:
    std::shared_ptr<const Mesh> custom_;
    mutable std::shared_ptr<const Mesh> primitiveCache_;
    mutable PrimitiveType cachedType_ = PrimitiveType::None;
    bool ownMaterial_ = false;
};

}  // namespace sb

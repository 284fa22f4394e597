/*
 * Picks the mesh and material a part is drawn with, and signs the component on and off with the
 * world's renderer. Asking for material() splits it from the shared one; currentMaterial() never
 * copies.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/component_registry.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"

namespace sb {

[[maybe_unused]] static const auto meshRendererType = registerComponent<MeshRenderer>("MeshRenderer");

Material& MeshRenderer::material() {
    if (!ownMaterial_) {
        sharedMaterial = sharedMaterial ? sharedMaterial->clone() : std::make_shared<Material>();
        ownMaterial_ = true;
    }
    return *sharedMaterial;
}

const Material& MeshRenderer::currentMaterial() const {
    static const Material plain;
    return sharedMaterial ? *sharedMaterial : plain;
}

const Mesh* MeshRenderer::meshData() const {
    if (custom_) return custom_.get();
    if (mesh == PrimitiveType::None) return nullptr;
    // cachedType_ starts as None, which has already returned above, so the first call for a
    // primitive fills the cache; later ones refetch only when `mesh` changes.
    if (cachedType_ != mesh) {
        primitiveCache_ = Mesh::primitive(mesh);
        cachedType_ = mesh;
    }
    return primitiveCache_.get();
}

void MeshRenderer::onEnable() { Renderer::of(world()).add(this); }
void MeshRenderer::onDisable() {
    if (Renderer* r = world().service<Renderer>()) r->remove(this);
}

}  // namespace sb

#pragma once
// How a surface looks. Renderers share a material until one asks for its own copy
// (MeshRenderer::material()), so tinting one enemy leaves the others alone.
#include <memory>
#include <span>
#include <string_view>

#include "engine/core/fields.h"
#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace sb {

enum class BlendMode { Opaque, Transparent };
std::span<const EnumEntry> enumNames(BlendMode*);

struct Material {
    Color color = Color::white();
    AssetRef<Texture> mainTexture;     // none: plain colour
    Vec2 mainTextureOffset;            // in texture widths / heights
    Vec2 mainTextureScale = {1, 1};
    BlendMode blend = BlendMode::Opaque;
    bool lit = true;                   // false: colour x texture only, no light or shadow
    bool vertexColors = false;         // multiply by the mesh's vertex colours
    bool receiveShadows = true;

    template <class Visit> void fields(Visit& v) {
        v("color", color);
        v("mainTexture", mainTexture);
        v("mainTextureOffset", mainTextureOffset);
        v("mainTextureScale", mainTextureScale);
        v("blend", blend);
        v("lit", lit);
        v("vertexColors", vertexColors);
        v("receiveShadows", receiveShadows);
    }

    // Texture slots by name; "_MainTex" is the main texture. Another name logs an error.
    void setTextureOffset(std::string_view slot, Vec2 offset);
    Vec2 textureOffset(std::string_view slot) const;
    void setTextureScale(std::string_view slot, Vec2 scale);

    std::shared_ptr<Material> clone() const { return std::make_shared<Material>(*this); }
};

}  // namespace sb

/*
 * Lists the blend modes by name and gives by-name access to the main texture's offset and scale.
 * The accessors ask one shared slot check first, which logs a name it does not know.
 */
#include "engine/render/material.h"

#include "engine/core/log.h"

namespace sb {

std::span<const EnumEntry> enumNames(BlendMode*) {
    static constexpr EnumEntry e[] = {{"Opaque", int(BlendMode::Opaque)}, {"Transparent", int(BlendMode::Transparent)}};
    return e;
}

namespace {
bool mainSlot(std::string_view slot) {
    if (slot == "_MainTex") return true;
    logError("Material: no texture slot '", slot, "' (materials have \"_MainTex\")");
    return false;
}
}  // namespace

void Material::setTextureOffset(std::string_view slot, Vec2 offset) {
    if (mainSlot(slot)) mainTextureOffset = offset;
}

// An unknown slot yields a default Vec2, the same as an offset never set.
Vec2 Material::textureOffset(std::string_view slot) const {
    return mainSlot(slot) ? mainTextureOffset : Vec2{};
}

void Material::setTextureScale(std::string_view slot, Vec2 scale) {
    if (mainSlot(slot)) mainTextureScale = scale;
}

}  // namespace sb

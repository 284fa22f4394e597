/*
 * Holds a texture region and converts its pixel rectangle into texture coordinates.
 */
#include "engine/ui/sprite.h"

namespace sb::ui {

Sprite::Sprite(std::shared_ptr<Asset> texture, Vec2 textureSize, Rect region, SpriteLayout layout)
    : texture_(std::move(texture)), textureSize_(textureSize), region_(region), layout_(layout) {}

std::shared_ptr<Sprite> Sprite::whole(std::shared_ptr<Asset> texture, Vec2 textureSize, SpriteLayout layout) {
    return std::make_shared<Sprite>(std::move(texture), textureSize, Rect(0, 0, textureSize.x, textureSize.y), layout);
}

Vec2 Sprite::uvMin() const {
    // Without a usable texture size, the two corners fall back to 0 and 1, the whole texture,
    // instead of dividing by zero.
    if (textureSize_.x <= 0 || textureSize_.y <= 0) return {0, 0};
    return {region_.x / textureSize_.x, region_.y / textureSize_.y};
}

Vec2 Sprite::uvMax() const {
    if (textureSize_.x <= 0 || textureSize_.y <= 0) return {1, 1};
    // A region from x = 64, 128 wide, in a 256 texture ends at 0.75.
    return {(region_.x + region_.width) / textureSize_.x, (region_.y + region_.height) / textureSize_.y};
}

}  // namespace sb::ui

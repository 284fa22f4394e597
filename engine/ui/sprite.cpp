#include "engine/ui/sprite.h"

namespace sb::ui {

Sprite::Sprite(std::shared_ptr<Asset> texture, Vec2 textureSize, Rect region, Vec2 pivot, float pixelsPerUnit)
    : texture_(std::move(texture)), textureSize_(textureSize), region_(region), pivot_(pivot),
      pixelsPerUnit_(pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f) {}

std::shared_ptr<Sprite> Sprite::whole(std::shared_ptr<Asset> texture, Vec2 textureSize, Vec2 pivot,
                                      float pixelsPerUnit) {
    return std::make_shared<Sprite>(std::move(texture), textureSize, Rect(0, 0, textureSize.x, textureSize.y), pivot,
                                    pixelsPerUnit);
}

Vec2 Sprite::uvMin() const {
    if (textureSize_.x <= 0 || textureSize_.y <= 0) return {0, 0};
    return {region_.x / textureSize_.x, region_.y / textureSize_.y};
}

Vec2 Sprite::uvMax() const {
    if (textureSize_.x <= 0 || textureSize_.y <= 0) return {1, 1};
    return {(region_.x + region_.width) / textureSize_.x, (region_.y + region_.height) / textureSize_.y};
}

}  // namespace sb::ui

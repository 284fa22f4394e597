/*
 * Wraps a decoded picture in a texture and a sprite over all of it, passing null on when there is
 * no image or no texture.
 */
#include "engine/render/picture_sprite.h"

#include "engine/render/texture.h"

namespace sb {

std::shared_ptr<ui::Sprite> spriteFromPicture(std::shared_ptr<const Picture> image) {
    if (!image) return nullptr;
    auto texture = Texture::forPicture(image);
    if (!texture) return nullptr;
    Vec2 size{float(image->width()), float(image->height())};
    auto sprite = ui::Sprite::whole(std::move(texture), size, {.pixelsPerUnit = 40.0f});
    sprite->setPath(image->path());
    return sprite;
}

}  // namespace sb

#pragma once
// Decoded pictures shown in the interface (downloaded icons).
#include <memory>

#include "engine/io/picture.h"
#include "engine/ui/sprite.h"

namespace sb {

// A sprite over the whole image (a texture made for it), pivot in the middle, 40
// pixels per unit; null for no image.
std::shared_ptr<ui::Sprite> spriteFromPicture(std::shared_ptr<const Picture> image);

}  // namespace sb

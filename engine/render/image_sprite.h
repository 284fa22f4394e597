#pragma once
// Decoded pictures shown in the interface (downloaded icons).
#include <memory>

#include "engine/io/image.h"
#include "engine/ui/sprite.h"

namespace sb {

// A sprite over the whole image (a texture made for it), pivot in the middle, 40
// pixels per unit; null for no image.
std::shared_ptr<ui::Sprite> spriteFromImage(std::shared_ptr<const Image> image);

}  // namespace sb

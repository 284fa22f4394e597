#pragma once
// ".sprite.json" files: a sprite over a region of a picture in content,
// {"texture": "ui/Sheet", "region": [x, y, w, h], "pivot": [0.5, 0.5], "pixelsPerUnit": 100};
// only "texture" is required, and no region is the whole picture.
#include <memory>
#include <string>

#include "engine/ui/sprite.h"

namespace sb {

// Null with `error` set to the problems, one line each, naming the file and the key.
std::shared_ptr<ui::Sprite> loadSpriteFile(const std::string& file, std::string& error);

}  // namespace sb

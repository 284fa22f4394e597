/*
 * Loads .sprite.json files as interface sprites. A static initialiser registers the loader with
 * the asset system; loadSpriteFile reads a record into SpriteFile, whose fields method takes in
 * and checks the values, then builds the sprite from picture, region and layout.
 */
#include "engine/render/sprite_file.h"

#include <vector>

#include "engine/core/asset_loaders.h"
#include "engine/core/log.h"
#include "engine/core/record_file.h"
#include "engine/render/texture.h"

namespace sb {

namespace {

struct SpriteFile {
    AssetRef<Texture> texture;
    std::vector<float> region;  // [x, y, width, height] in pixels from the picture's top-left
    ui::SpriteLayout layout;

    void fields(FieldVisitor& v) {
        v("texture", texture);
        if (texture.path.empty()) v.reject("texture", "the resource path of a picture");
        v("region", region);
        // The bounds come from the picture, so the check needs it loaded; an empty region passes
        // and later means the whole picture.
        if (!region.empty() && texture && !regionFits()) {
            v.reject("region", concat("[x, y, width, height] in pixels inside the ", texture->width(), "x",
                                      texture->height(), " picture"));
        }
        layout.fields(v);
    }

    bool regionFits() const {
        float w = float(texture->width()), h = float(texture->height());
        // The count is tested before any element is read. In a 64x64 picture [32, 0, 32, 64] fits
        // exactly, while [33, 0, 32, 64] fails because 33 + 32 is 65.
        return region.size() == 4 && region[0] >= 0 && region[1] >= 0 && region[2] > 0 && region[3] > 0 &&
               region[0] + region[2] <= w && region[1] + region[3] <= h;
    }
};

[[maybe_unused]] const bool spriteLoader = [] {
    registerAssetLoader(".sprite.json", [](const std::string& file, std::string& error) -> std::shared_ptr<Asset> {
        return loadSpriteFile(file, error);
    });
    return true;
}();

}  // namespace

std::shared_ptr<ui::Sprite> loadSpriteFile(const std::string& file, std::string& error) {
    SpriteFile f;
    if (!readRecordFile(file, f, error)) return nullptr;
    Vec2 size{float(f.texture->width()), float(f.texture->height())};
    ui::Rect region = f.region.empty() ? ui::Rect{0, 0, size.x, size.y}
                                       : ui::Rect{f.region[0], f.region[1], f.region[2], f.region[3]};
    return std::make_shared<ui::Sprite>(f.texture.shared(), size, region, f.layout);
}

}  // namespace sb

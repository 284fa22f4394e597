#pragma once
// A picture for the interface: a region of a texture, with its pivot and density.
// The texture is the renderer's own asset; the toolkit only hands it to the painter.
#include <memory>

#include "engine/core/asset.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"
#include "engine/ui/ui_types.h"

namespace sb::ui {

// Where a sprite's origin lies and how dense it is; sprite files write it inline.
struct SpriteLayout {
    Vec2 pivot{0.5f, 0.5f};       // a fraction of the region, from its bottom-left
    float pixelsPerUnit = 100.0f;  // texture pixels per interface unit

    template <class Visit> void fields(Visit& v) {
        v("pivot", pivot);
        v("pixelsPerUnit", pixelsPerUnit);
        if (!(pixelsPerUnit > 0)) v.reject("pixelsPerUnit", "a number above 0");
    }
};

class Sprite : public Asset {
public:
    Sprite() = default;
    // region in texture pixels from the texture's top-left (images are stored top row first).
    Sprite(std::shared_ptr<Asset> texture, Vec2 textureSize, Rect region, SpriteLayout layout = {});
    // A sprite over the whole texture.
    static std::shared_ptr<Sprite> whole(std::shared_ptr<Asset> texture, Vec2 textureSize, SpriteLayout layout = {});

    const std::shared_ptr<Asset>& texture() const { return texture_; }
    Vec2 textureSize() const { return textureSize_; }
    Rect region() const { return region_; }
    Vec2 pivot() const { return layout_.pivot; }
    float pixelsPerUnit() const { return layout_.pixelsPerUnit; }
    // Texture coordinates of the region's top-left and bottom-right corners, 0..1.
    Vec2 uvMin() const;
    Vec2 uvMax() const;

private:
    std::shared_ptr<Asset> texture_;
    Vec2 textureSize_;
    Rect region_;
    SpriteLayout layout_;
};

}  // namespace sb::ui

#pragma once
// A picture in a rectangle: a sprite (or plain colour without one), optionally filled
// part way along an axis.
#include <memory>
#include <span>

#include "engine/core/asset.h"
#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace sb::ui {

enum class ImageType { Simple, Filled };
inline std::span<const EnumEntry> enumNames(ImageType*) {
    static constexpr EnumEntry e[] = {{"Simple", 0}, {"Filled", 1}};
    return e;
}
enum class FillMethod { Horizontal, Vertical };
inline std::span<const EnumEntry> enumNames(FillMethod*) {
    static constexpr EnumEntry e[] = {{"Horizontal", 0}, {"Vertical", 1}};
    return e;
}

class Image : public Graphic {
public:
    template <class Visit> void fields(Visit& v) {
        Graphic::fields(v);
        v("sprite", sprite_);
        v("preserveAspect", preserveAspect_);
        v("imageType", imageType_);
        v("fillMethod", fillMethod_);
        v("fillFromEnd", fillFromEnd_);
        v("fillAmount", fillAmount_);
    }

    Sprite* sprite() const { return sprite_.get(); }
    void setSprite(std::shared_ptr<Sprite> s);
    // Shown instead of the sprite while set; not saved.
    Sprite* overrideSprite() const { return override_.get(); }
    void setOverrideSprite(std::shared_ptr<Sprite> s);
    Sprite* activeSprite() const { return override_ ? override_.get() : sprite_.get(); }

    bool preserveAspect() const { return preserveAspect_; }
    void setPreserveAspect(bool on) { preserveAspect_ = on; setDirty(); }
    ImageType imageType() const { return imageType_; }
    void setImageType(ImageType t) { imageType_ = t; setDirty(); }
    FillMethod fillMethod() const { return fillMethod_; }
    void setFillMethod(FillMethod m) { fillMethod_ = m; setDirty(); }
    bool fillFromEnd() const { return fillFromEnd_; }
    void setFillFromEnd(bool on) { fillFromEnd_ = on; setDirty(); }
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float f);

    // Sizes the rectangle to the sprite's pixels (at 100 pixels per unit: one unit per pixel).
    void setNativeSize();
    std::shared_ptr<Asset> texture() const override;

protected:
    void populateMesh(UiMesh& mesh, const Rect& rect) override;

private:
    AssetRef<Sprite> sprite_;
    AssetRef<Sprite> override_;
    bool preserveAspect_ = false;
    ImageType imageType_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    bool fillFromEnd_ = false;   // fill from the right / top
    float fillAmount_ = 1;       // 0..1, for Filled
};

}  // namespace sb::ui

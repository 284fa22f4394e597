#include "engine/ui/image.h"

#include "engine/ui/rect_transform.h"

namespace sb::ui {

[[maybe_unused]] static const auto imageType = registerComponent<Image>("Image");

void Image::setSprite(std::shared_ptr<Sprite> s) {
    sprite_ = AssetRef<Sprite>(std::move(s));
    setDirty();
}

void Image::setOverrideSprite(std::shared_ptr<Sprite> s) {
    override_ = AssetRef<Sprite>(std::move(s));
    setDirty();
}

void Image::setFillAmount(float f) {
    f = clamp01(f);
    if (f == fillAmount_) return;
    fillAmount_ = f;
    setDirty();
}

void Image::setNativeSize() {
    Sprite* s = activeSprite();
    if (!s) return;
    // A sprite of the default density is as many interface units wide as it has pixels.
    rectTransform().setSize(s->region().size() * (SpriteLayout{}.pixelsPerUnit / s->pixelsPerUnit()));
}

std::shared_ptr<Asset> Image::texture() const {
    Sprite* s = activeSprite();
    return s ? s->texture() : nullptr;
}

void Image::populateMesh(UiMesh& mesh, const Rect& rect) {
    Sprite* s = activeSprite();
    Rect r = rect;
    if (preserveAspect_ && s && s->region().width > 0 && s->region().height > 0) {
        float aspect = s->region().width / s->region().height;
        if (r.width / r.height > aspect) {
            float w = r.height * aspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            float h = r.width / aspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }
    Vec2 uv0 = s ? s->uvMin() : Vec2{0, 0};
    Vec2 uv1 = s ? s->uvMax() : Vec2{1, 1};
    // The filled part as fractions of the quad, then corners lerped from them.
    Vec2 f0{0, 0}, f1{1, 1};
    if (imageType_ == ImageType::Filled) {
        if (fillAmount_ <= 0) return;
        float& lo = fillMethod_ == FillMethod::Horizontal ? f0.x : f0.y;
        float& hi = fillMethod_ == FillMethod::Horizontal ? f1.x : f1.y;
        if (fillFromEnd_) lo = 1 - fillAmount_;
        else hi = fillAmount_;
    }
    // uv0 is the region's top-left, so v falls as y rises.
    auto v = [&](float fx, float fy) {
        return UiVertex{r.at({fx, fy}), {uv0.x + (uv1.x - uv0.x) * fx, uv1.y + (uv0.y - uv1.y) * fy}, color_};
    };
    mesh.addQuad(v(f0.x, f0.y), v(f1.x, f0.y), v(f1.x, f1.y), v(f0.x, f1.y));
}

}  // namespace sb::ui

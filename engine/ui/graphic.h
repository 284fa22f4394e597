#pragma once
// Something drawn in the interface: it builds a mesh in its rectangle's space, and
// mesh effects on the same object may change that mesh each time it is rebuilt.
#include <memory>

#include "engine/core/asset.h"
#include "engine/core/component_registry.h"
#include "engine/core/math.h"
#include "engine/ui/ui_types.h"

namespace sb::ui {

class RectTransform;

class Graphic : public Component {
public:
    template <class Visit> void fields(Visit& v) {
        v("color", color_);
        v("raycastTarget", raycastTarget_);
    }

    // Added on first use when the object has none.
    RectTransform& rectTransform() const;
    Color color() const { return color_; }
    void setColor(Color c);
    // Whether pointers stop at this graphic.
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool on) { raycastTarget_ = on; }
    // Multiplies the colour when drawn without rebuilding the mesh (button transitions).
    Color tint() const { return tint_; }
    void setTint(Color c) { tint_ = c; }

    // The mesh in rectangle space, rebuilt first when something changed.
    const UiMesh& mesh();
    // The same for a rectangle already known (the interface's walk computes it).
    const UiMesh& mesh(const Rect& rect);
    void setDirty() { dirty_ = true; }
    int rebuildCount() const { return rebuilds_; }
    // What drawMesh gets as the texture.
    virtual std::shared_ptr<Asset> texture() const { return nullptr; }

protected:
    // Default: one quad over the rectangle in the graphic's colour.
    virtual void populateMesh(UiMesh& mesh, const Rect& rect);

    Color color_ = Color::white();
    bool raycastTarget_ = true;

private:
    UiMesh mesh_;
    Rect builtRect_;
    Color builtColor_;
    Color tint_ = Color::white();
    bool dirty_ = true;
    int rebuilds_ = 0;
};

// Changes a graphic's mesh after it is built, while enabled.
class MeshEffect : public Component {
public:
    void onEnable() override { markGraphicDirty(); }
    void onDisable() override { markGraphicDirty(); }
    virtual void modifyMesh(UiMesh& mesh) = 0;

protected:
    // Call after changing a setting, so the graphic rebuilds.
    void markGraphicDirty();
};

}  // namespace sb::ui

/*
 * Caches the mesh until the dirty flag, rectangle or colour differs from the last build, then
 * refills it and lets enabled effects on the same object modify it. An effect marks its graphics
 * dirty when switched on or off, which leads to the next rebuild.
 */
#include "engine/ui/graphic.h"

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace sb::ui {

RectTransform& Graphic::rectTransform() const { return RectTransform::of(object()); }

void Graphic::setColor(Color c) {
    if (color_ == c) return;
    color_ = c;
    dirty_ = true;
}

const UiMesh& Graphic::mesh() { return mesh(rectTransform().rect()); }

const UiMesh& Graphic::mesh(const Rect& r) {
    // Colour is compared too, since fields() and subclasses can write color_ without going through
    // setColor().
    if (!dirty_ && r == builtRect_ && color_ == builtColor_) return mesh_;
    mesh_.clear();
    populateMesh(mesh_, r);
    for (MeshEffect* e : object().getAll<MeshEffect>())
        if (e->isActiveAndEnabled()) e->modifyMesh(mesh_);
    builtRect_ = r;
    builtColor_ = color_;
    dirty_ = false;
    ++rebuilds_;
    return mesh_;
}

void Graphic::populateMesh(UiMesh& mesh, const Rect& r) {
    auto v = [&](Vec2 f) { return UiVertex{r.at(f), {f.x, 1 - f.y}, color_}; };
    mesh.addQuad(v({0, 0}), v({1, 0}), v({1, 1}), v({0, 1}));
}

void MeshEffect::markGraphicDirty() {
    for (Graphic* g : object().getAll<Graphic>()) g->setDirty();
}

}  // namespace sb::ui

/*
 * Turns anchors, pivot, position and size into a rectangle around the pivot and a matrix to the
 * canvas's output space. resolve() handles one level from the parent's results, while resolveUp()
 * first climbs to the root canvas and then resolves back down. Nothing is cached, so each query
 * walks the parents again and sees the current fields. Screen points go the other way: they become
 * a ray that the inverse matrix carries into the element's space.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/component_kind.h"
#include "engine/ui/ui_camera.h"

namespace sb::ui {

[[maybe_unused]] static const auto rectTransformType = registerComponent<RectTransform>("RectTransform");

namespace {
const Canvas* rootCanvasOn(const SceneObject& o) {
    const Canvas* c = findKind<Canvas>(o);
    return c && c->isRootCanvas() ? c : nullptr;
}
}  // namespace

RectTransform& RectTransform::of(SceneObject& object) {
    if (auto* r = findKind<RectTransform>(object)) return *r;
    return *object.add<RectTransform>();
}

// This can add a RectTransform to a parent canvas, so even const queries such as rect() may change
// the scene.
RectTransform* RectTransform::parentTransform() const {
    SceneObject* p = object().parent();
    if (!p) return nullptr;
    if (auto* r = findKind<RectTransform>(*p)) return r;
    // A canvas is a rectangle even when content gave it none.
    return findKind<Canvas>(*p) ? &of(*p) : nullptr;
}

Rect RectTransform::parentRect() const {
    RectTransform* p = parentTransform();
    return p ? p->rect() : Rect{};
}

void RectTransform::resolve(const Rect& parentRect, const Mat4& parentMatrix, Rect& out, Mat4* matrix) const {
    const SceneObject& o = object();
    const Canvas* c = rootCanvasOn(o);
    if (c && c->renderMode == RenderMode::ScreenSpaceOverlay) {
        // An overlay root takes its size from the canvas and ignores its own anchors, sizeDelta
        // and anchored position.
        Vec2 s = c->size();
        out = {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
        // For a canvas of 800 by 600 units at scale 2 with a centred pivot, the origin maps to
        // pixel (800, 600) and the top-left corner (-400, 300) to (0, 0).
        if (matrix) {
            // Interface y runs up, window y down.
            float k = c->scale();
            *matrix = Mat4::trs({pivot.x * s.x * k, (1 - pivot.y) * s.y * k, 0}, Quat::identity(), {k, -k, k});
        }
        return;
    }
    Rect p = c ? Rect{} : parentRect;
    Vec2 aMin = p.at(anchorMin), aMax = p.at(anchorMax);
    Vec2 span = aMax - aMin;
    Vec2 size = span + sizeDelta;
    // The pivot's place in the parent's space. For a parent spanning x -100 to 100, anchors 0 and
    // 1, sizeDelta.x -20 and a centred pivot, the width is 180 and the pivot sits at 0 plus the
    // anchored position.
    Vec2 at = aMin + Vec2(span.x * pivot.x, span.y * pivot.y) + anchoredPosition;
    out = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    if (!matrix) return;
    if (c) *matrix = o.localToWorld();  // a world-space canvas sits where its object is
    else *matrix = parentMatrix * Mat4::trs({at.x, at.y, o.localPosition().z}, o.localRotation(), o.localScale());
}

void RectTransform::resolveUp(Rect& out, Mat4* matrix) const {
    Rect pr;
    Mat4 pm;
    const Canvas* c = rootCanvasOn(object());
    // The climb stops at a root canvas, and a null matrix is passed on so that rect() skips the
    // matrix work at each level.
    if (RectTransform* p = c ? nullptr : parentTransform()) p->resolveUp(pr, matrix ? &pm : nullptr);
    resolve(pr, pm, out, matrix);
}

Rect RectTransform::rect() const {
    Rect r;
    resolveUp(r, nullptr);
    return r;
}

void RectTransform::setSize(Vec2 size) {
    // Reverses the size step of resolve(), so it must use the same parent rectangle. Under a
    // parent 200 wide with stretched anchors, asking for 150 stores -50.
    Rect p = rootCanvasOn(object()) ? Rect{} : parentRect();
    Vec2 span = p.at(anchorMax) - p.at(anchorMin);
    sizeDelta = size - span;
}

void RectTransform::stretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {};
    anchoredPosition = {};
}

Mat4 RectTransform::matrix() const {
    Rect r;
    Mat4 m;
    resolveUp(r, &m);
    return m;
}

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    // The walk does not stop at the first canvas, so with nested canvases the top-most one is
    // returned.
    for (SceneObject* o = &object(); o; o = o->parent())
        if (auto* c = findKind<Canvas>(*o)) found = c;
    return found;
}

Rect RectTransform::outputBounds() const {
    Mat4 m = matrix();
    Rect r = rect();
    Vec2 mn{1e30f, 1e30f}, mx{-1e30f, -1e30f};
    // All four corners are needed, since rotation or the overlay's y flip can make any of them the
    // extreme.
    for (Vec2 f : {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}}) {
        Vec2 c = r.at(f);
        Vec3 p = m.transformPoint({c.x, c.y, 0});
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
    }
    return Rect::fromMinMax(mn, mx);
}

bool RectTransform::screenPointToLocalPoint(Vec2 screenPoint, const UiCamera* camera, Vec2& local) const {
    return screenPointToPlane(matrix(), canvas(), screenPoint, camera, local);
}

bool RectTransform::screenPointToPlane(const Mat4& matrix, const Canvas* c, Vec2 screenPoint, const UiCamera* camera,
                                       Vec2& local) {
    Vec3 origin, dir;
    // An element outside any canvas is treated like an overlay: its ray runs straight along z and
    // no camera is needed.
    bool world = c && c->renderMode == RenderMode::WorldSpace;
    if (!world) {
        origin = {screenPoint.x, screenPoint.y, -1.0f};
        dir = {0, 0, 1};
    } else {
        if (!camera) camera = c->eventCamera();
        if (!camera || !camera->screenRay(screenPoint, origin, dir)) return false;
    }
    // In the element's own space its plane is z = 0, so the hit is where the ray's z reaches zero:
    // from z -4 with direction z 2, t is 2.
    Mat4 inv = matrix.inverse();
    Vec3 lo = inv.transformPoint(origin);
    Vec3 ld = inv.transformVector(dir);
    if (std::fabs(ld.z) < 1e-6f) return false;  // looking along the plane
    float t = -lo.z / ld.z;
    if (world && t < 0) return false;  // the plane is behind the camera
    local = {lo.x + ld.x * t, lo.y + ld.y * t};
    return true;
}

bool RectTransform::containsScreenPoint(Vec2 screenPoint, const UiCamera* camera) const {
    Vec2 local;
    // The order matters, because local is not set when the ray misses.
    return screenPointToLocalPoint(screenPoint, camera, local) && rect().contains(local);
}

}  // namespace sb::ui

#pragma once
// The layout rectangle of an interface element. Its placement is relative to the
// parent's rectangle: anchors as fractions of the parent, the pivot as a fraction of
// itself, the anchored position from the anchor reference point to the pivot. Rotation
// and scale are the scene object's own local rotation and scale.
#include "engine/core/component_registry.h"
#include "engine/core/math.h"
#include "engine/ui/ui_types.h"

namespace sb::ui {

class Canvas;
class UiCamera;

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;            // interface units
    Vec2 sizeDelta{100.0f, 100.0f};   // size beyond the anchors' span, interface units

    template <class Visit> void fields(Visit& v) {
        v("anchorMin", anchorMin);
        v("anchorMax", anchorMax);
        v("pivot", pivot);
        v("anchoredPosition", anchoredPosition);
        v("sizeDelta", sizeDelta);
    }

    // The rectangle of an object, added when it has none.
    static RectTransform& of(SceneObject& object);

    // In the element's own space, whose origin is the pivot.
    Rect rect() const;
    Vec2 size() const { return rect().size(); }
    float height() const { return rect().height; }
    float width() const { return rect().width; }
    // Sets sizeDelta so the rectangle gets this size under the current parent.
    void setSize(Vec2 size);
    void setAnchors(Vec2 min, Vec2 max) { anchorMin = min; anchorMax = max; }
    // Anchors at the parent's corners, no margin: fills the parent.
    void stretchToParent();

    // Own space to the canvas's output space: screen pixels for an overlay canvas,
    // world units for a world-space one.
    Mat4 matrix() const;
    // The root canvas above (or on) this element; null outside any canvas.
    Canvas* canvas() const;
    // The bounding box of the rectangle's corners in the output space.
    Rect outputBounds() const;

    // The point of the element's plane under a screen point, in its own space. The
    // camera is needed for a world-space canvas; an overlay ignores it. False when the
    // ray misses the plane or no camera can answer.
    bool screenPointToLocalPoint(Vec2 screenPoint, const UiCamera* camera, Vec2& local) const;
    bool containsScreenPoint(Vec2 screenPoint, const UiCamera* camera) const;

    // The parent's rectangle in the parent's space (the canvas size at the root).
    Rect parentRect() const;

    // Rectangle and (when asked) matrix from the parent's, so a walk down the tree
    // places each element once.
    void resolve(const Rect& parentRect, const Mat4& parentMatrix, Rect& rect, Mat4* matrix) const;
    // The plane point under a screen point for an element placed by `matrix` in canvas `c`.
    static bool screenPointToPlane(const Mat4& matrix, const Canvas* c, Vec2 screenPoint, const UiCamera* camera,
                                   Vec2& local);

private:
    RectTransform* parentTransform() const;
    void resolveUp(Rect& rect, Mat4* matrix) const;
};

}  // namespace sb::ui

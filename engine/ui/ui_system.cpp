/*
 * Lays out, draws and hit tests the interface of one world by walking the object tree under each
 * root canvas. paint and raycast both run refreshLayout first, then descend with a Placement, each
 * object resolving its rectangle and matrix against its parent's. paintTree draws an object before
 * its children and hitTree walks the same tree backwards, so what is drawn last is hit first.
 * Canvases and event systems are held as refs: dead ones are passed over when read and erased at
 * the next add or remove.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/component_kind.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace sb::ui {

[[maybe_unused]] static const auto rectMaskType = registerComponent<RectMask>("RectMask");

namespace {

// Boxes that do not overlap give a zero size, never a negative one: spans 0..10 and 20..30 meet at
// 20 with width 0.
Rect intersect(const Rect& a, const Rect& b) {
    Vec2 mn{std::max(a.x, b.x), std::max(a.y, b.y)};
    Vec2 mx{std::min(a.x + a.width, b.x + b.width), std::min(a.y + a.height, b.y + b.height)};
    return Rect::fromMinMax(mn, {std::max(mn.x, mx.x), std::max(mn.y, mx.y)});
}

bool masks(const SceneObject& o) {
    auto* m = findKind<RectMask>(o);
    return m && m->isActiveAndEnabled();
}

// Where an element is: its rectangle and its matrix to the canvas's output space.
struct Placement {
    Rect rect;
    Mat4 matrix;
};

// Objects without a rectangle get one only when they draw or clip; otherwise they
// place their children as a rectangle would at the root.
Placement place(SceneObject& o, const Placement& parent) {
    RectTransform* r = findKind<RectTransform>(o);
    if (!r && (findKind<Graphic>(o) || findKind<RectMask>(o) || findKind<Canvas>(o))) r = &RectTransform::of(o);
    // Stays at its defaults when there is no rectangle, so the parent's placement is not passed
    // down to the children.
    Placement p;
    if (r) r->resolve(parent.rect, parent.matrix, p.rect, &p.matrix);
    return p;
}

// Takes all four corners because a rotation or flip can make any of them the extreme one. A unit
// square turned by 45 degrees gives a box about 1.41 wide, so a rotated mask clips to more than
// its own shape.
Rect boundsOf(const Placement& p) {
    Vec2 mn{1e30f, 1e30f}, mx{-1e30f, -1e30f};
    for (Vec2 f : {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}}) {
        Vec2 c = p.rect.at(f);
        Vec3 q = p.matrix.transformPoint({c.x, c.y, 0});
        mn = {std::min(mn.x, q.x), std::min(mn.y, q.y)};
        mx = {std::max(mx.x, q.x), std::max(mx.y, q.y)};
    }
    return Rect::fromMinMax(mn, mx);
}

// clips must not be empty on entry: its last element is the active clip, and each call leaves the
// stack as it found it.
void paintTree(SceneObject& o, const Placement& parent, UiPainter& painter, std::vector<Rect>& clips,
               UiMesh& scratch) {
    if (!o.activeInHierarchy()) return;
    Placement at = place(o, parent);
    // Asked once and remembered, so the pop at the end matches the push whatever happens to the
    // mask while the subtree is drawn.
    bool clip = masks(o);
    if (clip) {
        clips.push_back(intersect(clips.back(), boundsOf(at)));
        painter.pushClip(clips.back());
    }
    bool named = false;
    std::vector<Graphic*> graphics;
    findAllKind(o, graphics);
    for (Graphic* g : graphics) {
        if (!g->isActiveAndEnabled()) continue;
        const UiMesh& m = g->mesh(at.rect);
        if (m.vertices.empty()) continue;
        Color tint = g->tint();
        // The graphic's own mesh stays in rectangle space; the copy in pixels goes to scratch,
        // whose storage is reused. resize also shrinks, so no vertices of a larger earlier mesh
        // remain.
        scratch.vertices.resize(m.vertices.size());
        for (size_t i = 0; i < m.vertices.size(); ++i) {
            const UiVertex& v = m.vertices[i];
            Vec3 p = at.matrix.transformPoint({v.position.x, v.position.y, 0});
            scratch.vertices[i] = {{p.x, p.y}, v.uv, v.color * tint};
        }
        scratch.indices = m.indices;
        // Announced just before the first real draw, so an object with nothing to show is never
        // named to the painter.
        if (!named) painter.beginObject(o);
        named = true;
        // scratch is overwritten by the next graphic, so a painter that keeps the mesh has to copy
        // it.
        painter.drawMesh(scratch, g->texture());
    }
    for (size_t i = 0; i < o.childCount(); ++i) paintTree(*o.child(i), at, painter, clips, scratch);
    if (clip) {
        clips.pop_back();
        painter.popClip();
    }
}

// Children last-to-first, then the object's own graphics: the reverse of drawing order.
void hitTree(SceneObject& o, const Placement& parent, Canvas& canvas, Vec2 screen, std::vector<UiRaycastHit>& out) {
    if (!o.activeInHierarchy()) return;
    Placement at = place(o, parent);
    const UiCamera* camera = canvas.eventCamera();
    Vec2 local;
    bool onPlane = RectTransform::screenPointToPlane(at.matrix, &canvas, screen, camera, local);
    // A mask that misses the point rules out its whole subtree. Without a mask the children are
    // still tested, since they may reach outside their parent's rectangle.
    if (masks(o) && !(onPlane && at.rect.contains(local))) return;
    // The test comes before the decrement, so the unsigned index runs from the last child to 0 and
    // an object without children is skipped.
    for (size_t i = o.childCount(); i-- > 0;) hitTree(*o.child(i), at, canvas, screen, out);
    if (!onPlane || !at.rect.contains(local)) return;
    std::vector<Graphic*> graphics;
    findAllKind(o, graphics);
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        Graphic* g = *it;
        if (g->isActiveAndEnabled() && g->raycastTarget()) out.push_back({g, &o, &canvas, camera, local});
    }
}

}  // namespace

UiSystem& UiSystem::of(World& world) {
    if (auto* s = world.service<UiSystem>()) return *s;
    return world.setService(std::make_unique<UiSystem>(world));
}

void UiSystem::setTextScale(float scale) {
    // Setting the same scale again must not cost a rebuild of every text.
    if (scale == textScale_) return;
    textScale_ = scale;
    world_.forEachObject([](SceneObject& o) {
        for (Text* t : o.getAll<Text>()) t->setDirty();
    });
}

std::vector<Canvas*> UiSystem::canvases() const {
    std::vector<Canvas*> out;
    for (const auto& r : canvases_)
        if (Canvas* c = r.get(); c && c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    // The sort has to be stable: canvases_ is in the order of adding, and equal sorting orders
    // keep it.
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

void UiSystem::addCanvas(Canvas* c) {
    // Erasing the canvas's earlier entry means that adding it again moves it to the end instead of
    // listing it twice.
    std::erase_if(canvases_, [&](const Ref<Canvas>& r) { return !r || r.get() == c; });
    canvases_.emplace_back(c);
}

void UiSystem::removeCanvas(Canvas* c) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& r) { return !r || r.get() == c; });
}

EventSystem* UiSystem::eventSystem() const {
    // Searches from the latest added, so disabling that one hands control back to the one before
    // it.
    for (auto it = eventSystems_.rbegin(); it != eventSystems_.rend(); ++it)
        if (EventSystem* e = it->get(); e && e->isActiveAndEnabled()) return e;
    return nullptr;
}

void UiSystem::addEventSystem(EventSystem* e) {
    std::erase_if(eventSystems_, [&](const Ref<EventSystem>& r) { return !r || r.get() == e; });
    eventSystems_.emplace_back(e);
}

void UiSystem::removeEventSystem(EventSystem* e) {
    std::erase_if(eventSystems_, [&](const Ref<EventSystem>& r) { return !r || r.get() == e; });
}

void UiSystem::refreshLayout() {
    // Pre-order, then run backwards: children before their parents.
    std::vector<LayoutGroup*> groups;
    std::vector<SceneObject*> stack;
    for (Canvas* c : canvases()) {
        groups.clear();
        stack.assign(1, &c->object());
        while (!stack.empty()) {
            SceneObject* o = stack.back();
            stack.pop_back();
            // Skipping here leaves out the whole subtree, as its children are never pushed.
            if (!o->activeInHierarchy()) continue;
            for (const auto& comp : o->components())
                if (!comp->isDestroyed() && isKind<LayoutGroup>(*comp)) groups.push_back(static_cast<LayoutGroup*>(comp.get()));
            // Pushed last to first so that the first child is popped next. With groups on a root A
            // and its children B and C, the list reads A, B, C and the backward pass applies C, B,
            // A.
            for (size_t i = o->childCount(); i-- > 0;) stack.push_back(o->child(i));
        }
        for (auto it = groups.rbegin(); it != groups.rend(); ++it)
            if ((*it)->isActiveAndEnabled()) (*it)->apply();
    }
}

void UiSystem::paint(UiPainter& painter) {
    painter.begin(screen_);
    refreshLayout();
    // The screen rectangle at the bottom gives the outermost mask something to be cut to.
    std::vector<Rect> clips{Rect(0, 0, screen_.x, screen_.y)};
    UiMesh scratch;
    // Canvases in other render modes are left out here, though raycast tests them too.
    for (Canvas* c : canvases())
        if (c->renderMode == RenderMode::ScreenSpaceOverlay) paintTree(c->object(), {}, painter, clips, scratch);
    painter.end();
}

std::vector<UiRaycastHit> UiSystem::raycast(Vec2 screenPoint) {
    refreshLayout();
    std::vector<UiRaycastHit> out;
    auto cs = canvases();
    for (auto it = cs.rbegin(); it != cs.rend(); ++it) hitTree((*it)->object(), {}, **it, screenPoint, out);
    return out;
}

}  // namespace sb::ui

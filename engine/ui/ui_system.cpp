#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"

namespace sb {

[[maybe_unused]] static const auto rectMaskType = registerComponent<RectMask>("RectMask");

namespace {

Rect intersect(const Rect& a, const Rect& b) {
    Vec2 mn{std::max(a.x, b.x), std::max(a.y, b.y)};
    Vec2 mx{std::min(a.x + a.width, b.x + b.width), std::min(a.y + a.height, b.y + b.height)};
    return Rect::fromMinMax(mn, {std::max(mn.x, mx.x), std::max(mn.y, mx.y)});
}

bool masks(const SceneObject& o) {
    auto* m = o.get<RectMask>();
    return m && m->isActiveAndEnabled();
}

void paintTree(SceneObject& o, UiPainter& painter, std::vector<Rect>& clips, UiMesh& scratch) {
    if (!o.activeInHierarchy()) return;
    bool clip = masks(o);
    if (clip) {
        clips.push_back(intersect(clips.back(), RectTransform::of(o).outputBounds()));
        painter.pushClip(clips.back());
    }
    bool named = false;
    for (Graphic* g : o.getAll<Graphic>()) {
        if (!g->isActiveAndEnabled()) continue;
        const UiMesh& m = g->mesh();
        if (m.vertices.empty()) continue;
        Mat4 toScreen = g->rectTransform().matrix();
        Color tint = g->tint();
        scratch.vertices.resize(m.vertices.size());
        for (size_t i = 0; i < m.vertices.size(); ++i) {
            const UiVertex& v = m.vertices[i];
            Vec3 p = toScreen.transformPoint({v.position.x, v.position.y, 0});
            scratch.vertices[i] = {{p.x, p.y}, v.uv, v.color * tint};
        }
        scratch.indices = m.indices;
        if (!named) painter.beginObject(o);
        named = true;
        painter.drawMesh(scratch, g->texture());
    }
    for (size_t i = 0; i < o.childCount(); ++i) paintTree(*o.child(i), painter, clips, scratch);
    if (clip) {
        clips.pop_back();
        painter.popClip();
    }
}

// Children last-to-first, then the object's own graphics: the reverse of drawing order.
void hitTree(SceneObject& o, Canvas& canvas, Vec2 screen, std::vector<UiRaycastHit>& out) {
    if (!o.activeInHierarchy()) return;
    const UiCamera* camera = canvas.eventCamera();
    if (masks(o) && !RectTransform::of(o).containsScreenPoint(screen, camera)) return;
    for (size_t i = o.childCount(); i-- > 0;) hitTree(*o.child(i), canvas, screen, out);
    auto graphics = o.getAll<Graphic>();
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        Graphic* g = *it;
        if (!g->isActiveAndEnabled() || !g->raycastTarget()) continue;
        Vec2 local;
        if (!g->rectTransform().screenPointToLocalPoint(screen, camera, local)) continue;
        if (!g->rectTransform().rect().contains(local)) continue;
        out.push_back({g, &o, &canvas, camera, local});
    }
}

}  // namespace

UiSystem& UiSystem::of(World& world) {
    if (auto* s = world.service<UiSystem>()) return *s;
    return world.setService(std::make_unique<UiSystem>(world));
}

std::vector<Canvas*> UiSystem::canvases() const {
    std::vector<Canvas*> out;
    for (const auto& r : canvases_)
        if (Canvas* c = r.get(); c && c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

void UiSystem::addCanvas(Canvas* c) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& r) { return !r || r.get() == c; });
    canvases_.emplace_back(c);
}

void UiSystem::removeCanvas(Canvas* c) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& r) { return !r || r.get() == c; });
}

EventSystem* UiSystem::eventSystem() const {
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
    for (Canvas* c : canvases()) {
        auto groups = c->object().getAllInChildren<LayoutGroup>();
        for (auto it = groups.rbegin(); it != groups.rend(); ++it)
            if ((*it)->isActiveAndEnabled()) (*it)->apply();
    }
}

void UiSystem::paint(UiPainter& painter) {
    painter.begin(screen_);
    refreshLayout();
    std::vector<Rect> clips{Rect(0, 0, screen_.x, screen_.y)};
    UiMesh scratch;
    for (Canvas* c : canvases())
        if (c->renderMode == RenderMode::ScreenSpaceOverlay) paintTree(c->object(), painter, clips, scratch);
    painter.end();
}

std::vector<UiRaycastHit> UiSystem::raycast(Vec2 screenPoint) {
    refreshLayout();
    std::vector<UiRaycastHit> out;
    auto cs = canvases();
    for (auto it = cs.rbegin(); it != cs.rend(); ++it) hitTree((*it)->object(), **it, screenPoint, out);
    return out;
}

}  // namespace sb

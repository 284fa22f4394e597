/*
 * Moves a content rectangle inside a viewport by rewriting its anchoredPosition. Drags, the wheel,
 * gliding and the normalized setters all go through moveContentTo, which drops movement on
 * switched-off axes and, when Clamped, corrects the target with overshoot. A drag records its
 * starting points in OnBeginDrag, and OnDrag measures from them. Meanwhile update estimates
 * velocity_ from the frame-to-frame movement, and it uses that velocity for the glide once
 * OnEndDrag clears dragging_.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"

namespace sb::ui {

[[maybe_unused]] static const auto scrollViewType = registerComponent<ScrollView>("ScrollView");

// Drops the drag and the glide, so enabling the object again does not resume an old movement.
void ScrollView::onDisable() {
    dragging_ = false;
    velocity_ = {};
}

RectTransform& ScrollView::view() const { return viewport ? *viewport.get() : RectTransform::of(object()); }

Rect ScrollView::contentBounds() const {
    RectTransform* c = content.get();
    if (!c) return {};
    // Goes from content space to viewport space through their common space; the inverse has to be
    // on the left.
    Mat4 toView = view().matrix().inverse() * c->matrix();
    Rect r = c->rect();
    // All four corners are needed because a rotation can make any of them the extreme one; the
    // huge starting values lose to the first corner.
    Vec2 mn{1e30f, 1e30f}, mx{-1e30f, -1e30f};
    for (Vec2 f : {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}}) {
        Vec2 p = r.at(f);
        Vec3 q = toView.transformPoint({p.x, p.y, 0});
        mn = {std::min(mn.x, q.x), std::min(mn.y, q.y)};
        mx = {std::max(mx.x, q.x), std::max(mx.y, q.y)};
    }
    return Rect::fromMinMax(mn, mx);
}

// Returns the correction to add after moving by offset, zero on an axis that already covers the
// view. With a view from 0 to 100 and content 300 high, a bottom at 20 gives -20, a bottom at -220
// (top at 80) gives +20, and a bottom at -30 gives 0.
Vec2 ScrollView::overshoot(Vec2 offset) const {
    Rect v = view().rect();
    Rect c = contentBounds();
    c.x += offset.x;
    c.y += offset.y;
    Vec2 fix;
    // Content smaller than the view stays at the top / left edge.
    if (c.width <= v.width) fix.x = v.x - c.x;
    else if (c.x > v.x) fix.x = v.x - c.x;
    else if (c.x + c.width < v.x + v.width) fix.x = v.x + v.width - (c.x + c.width);
    // Here y runs up, so lining up the top edges means comparing y + height.
    if (c.height <= v.height) fix.y = v.y + v.height - (c.y + c.height);
    else if (c.y > v.y) fix.y = v.y - c.y;
    else if (c.y + c.height < v.y + v.height) fix.y = v.y + v.height - (c.y + c.height);
    return fix;
}

void ScrollView::moveContentTo(Vec2 pos) {
    RectTransform* c = content.get();
    if (!c) return;
    if (!horizontal) pos.x = c->anchoredPosition.x;
    if (!vertical) pos.y = c->anchoredPosition.y;
    if (movementType == MovementType::Clamped) {
        // The bounds are measured at the present position, so overshoot gets the difference and
        // not the target itself.
        Vec2 fix = overshoot(pos - c->anchoredPosition);
        if (horizontal) pos.x += fix.x;
        if (vertical) pos.y += fix.y;
    }
    c->anchoredPosition = pos;
}

void ScrollView::update() {
    RectTransform* c = content.get();
    if (!c) return;
    float dt = time().unscaledDeltaTime;
    if (dt <= 0) return;
    Vec2 pos = c->anchoredPosition;
    if (dragging_) {
        Vec2 now = (pos - lastPosition_) / dt;
        // Blends toward the newest speed to even out jitter: at 0.02 s a frame, a fifth of the
        // difference is taken.
        velocity_ = Vec2::lerp(velocity_, now, dt * 10);
    } else if (inertia && velocity_.sqrLength() > 0) {
        // The power of dt makes the slowdown independent of frame rate: with 0.135, a speed of
        // 1000 falls to about 367 after half a second.
        velocity_ *= std::pow(decelerationRate, dt);
        // The decay never reaches zero by itself, so speeds below 1 unit per second are cut off.
        if (velocity_.length() < 1) velocity_ = {};
        moveContentTo(pos + velocity_ * dt);
        // Hitting an end stops the glide along that axis.
        Vec2 moved = c->anchoredPosition - pos;
        if (std::fabs(moved.x) < 1e-4f) velocity_.x = 0;
        if (std::fabs(moved.y) < 1e-4f) velocity_.y = 0;
    } else if (!inertia) {
        velocity_ = {};
    }
    // Taken after any glide, so the next frame of a drag measures only new movement.
    lastPosition_ = c->anchoredPosition;
}

float ScrollView::verticalNormalizedPosition() const {
    Rect v = view().rect(), c = contentBounds();
    if (c.height <= v.height) return c.y > v.y ? 1.0f : 0.0f;
    // With a view 100 high at 0 and content 300 high at -50, this gives 50 / 200 = 0.25.
    return clamp01((v.y - c.y) / (c.height - v.height));
}

void ScrollView::setVerticalNormalizedPosition(float t) {
    RectTransform* ct = content.get();
    if (!ct) return;
    Rect v = view().rect(), c = contentBounds();
    // The inverse of the getter: 0.25 with 200 units of hidden height puts the content's bottom 50
    // below the view's. The max keeps shorter content from producing a negative range.
    float wantMinY = v.y - clamp01(t) * std::max(0.0f, c.height - v.height);
    moveContentTo(ct->anchoredPosition + Vec2{0, wantMinY - c.y});
}

float ScrollView::horizontalNormalizedPosition() const {
    Rect v = view().rect(), c = contentBounds();
    if (c.width <= v.width) return c.x < v.x ? 1.0f : 0.0f;
    return clamp01((v.x - c.x) / (c.width - v.width));
}

void ScrollView::setHorizontalNormalizedPosition(float t) {
    RectTransform* ct = content.get();
    if (!ct) return;
    Rect v = view().rect(), c = contentBounds();
    float wantMinX = v.x - clamp01(t) * std::max(0.0f, c.width - v.width);
    moveContentTo(ct->anchoredPosition + Vec2{wantMinX - c.x, 0});
}

// A press stops a running glide at once, before it is known whether a drag will follow.
void ScrollView::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {}; }

void ScrollView::OnBeginDrag(PointerEventData& e) {
    if (!content || !isActiveAndEnabled()) return;
    // From the press, so the content stays under the finger through the drag threshold.
    if (!view().screenPointToLocalPoint(e.pressPosition, e.pressEventCamera, pointerStart_)) return;
    contentStart_ = content->anchoredPosition;
    lastPosition_ = contentStart_;
    dragging_ = true;
}

void ScrollView::OnDrag(PointerEventData& e) {
    if (!dragging_ || !content) return;
    Vec2 local;
    if (!view().screenPointToLocalPoint(e.position, e.pressEventCamera, local)) return;
    // Measured from the drag's start and not from the last event, so clamping at an end leaves no
    // accumulated offset when the pointer comes back.
    moveContentTo(contentStart_ + (local - pointerStart_));
}

// velocity_ is left as it is; update turns it into the glide, or clears it when inertia is off.
void ScrollView::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollView::OnScroll(PointerEventData& e) {
    if (!content) return;
    // Wheel up shows what is above: the content moves down.
    Vec2 d{e.scrollDelta.x, -e.scrollDelta.y};
    // A list that only scrolls vertically also answers to a mostly sideways wheel movement.
    if (vertical && !horizontal && std::fabs(d.x) > std::fabs(d.y)) d = {0, -d.x};
    moveContentTo(content->anchoredPosition + d * scrollSensitivity);
}

}  // namespace sb::ui

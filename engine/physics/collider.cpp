/*
 * Registers the box, sphere and capsule components and forwards their lifecycle to the world's
 * physics, whose record of a collider hangs on state_. Enabling places the collider, disabling
 * takes it out, and destroying frees the record. A field write only lists the object as changed,
 * while setTrigger also places the collider again at once. Each shape() packs the unscaled fields;
 * bounds() applies scale and rotation itself.
 */
#include "engine/physics/collider.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/load_timing.h"
#include "engine/core/scene_object.h"
#include "engine/physics/detail/physics_impl.h"
#include "engine/physics/physics_body.h"

namespace sb {

[[maybe_unused]] static const auto boxColliderType = registerComponent<BoxCollider>("BoxCollider");
[[maybe_unused]] static const auto sphereColliderType = registerComponent<SphereCollider>("SphereCollider");
[[maybe_unused]] static const auto capsuleColliderType = registerComponent<CapsuleCollider>("CapsuleCollider");

// Before the first enable there is no state and nothing to refresh: placing reads all the fields
// anyway.
void colliderFieldWritten(Collider& c) {
    if (c.state_) c.object().noteChange();
}

void Collider::awake() {
    LoadSpan span(LoadWork::PhysicsBodies);
    Physics::of(world());
}
void Collider::onEnable() {
    LoadSpan span(LoadWork::PhysicsBodies);
    Physics::of(world()).impl_->enableCollider(*this);
}
// Uses find, which may give null, rather than of: with no physics there is nothing to take out.
void Collider::onDisable() {
    if (Physics* p = Physics::find(world())) p->impl_->disableCollider(*this);
}
void Collider::onDestroy() {
    if (Physics* p = Physics::find(world())) p->impl_->releaseCollider(*this);
}

void Collider::setTrigger(bool trigger) {
    if (isTrigger.get() == trigger) return;
    isTrigger = trigger;
    // While disabled, the new value just waits in the field until the next enable.
    if (state_ && state_->wanted)
        if (Physics* p = Physics::find(world())) p->impl_->place(*state_);
}

PhysicsBody* Collider::attachedBody() const {
    // A disabled body does not end the search; the walk goes on to the parents.
    for (const SceneObject* o = &object(); o; o = o->parent())
        for (PhysicsBody* b : o->getAll<PhysicsBody>())
            if (b->isActiveAndEnabled()) return b;
    return nullptr;
}

Vec3 Collider::worldCenter() const { return object().transformPoint(center); }

Bounds Collider::bounds() const {
    const SceneObject& o = object();
    ShapeDesc d = shape();
    Vec3 s = o.lossyScale();
    s = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    Quat r = o.rotation();
    Bounds b{worldCenter(), {}};
    switch (d.kind) {
        case ShapeKind::Box: {
            // Half sizes (1, 0.5, 0.5) turned 90 degrees about z give extents (0.5, 1, 0.5).
            Vec3 h = Vec3::scale(d.size, s) * 0.5f;
            // Extent along each world axis of the turned box.
            Vec3 ax = r * Vec3{h.x, 0, 0}, ay = r * Vec3{0, h.y, 0}, az = r * Vec3{0, 0, h.z};
            b.extents = {std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x),
                         std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
                         std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
            break;
        }
        case ShapeKind::Sphere: {
            float rad = d.radius * std::max({s.x, s.y, s.z});
            b.extents = {rad, rad, rad};
            break;
        }
        case ShapeKind::Capsule: {
            int a = std::clamp(d.axis, 0, 2);
            float sc[3] = {s.x, s.y, s.z};
            // The radius takes the larger scale across the axis, the height the scale along it.
            // Radius 0.5, height 2, axis y and scale (1, 2, 3) give rad 1.5 and half 0.5; a
            // negative half becomes 0, a sphere.
            float rad = d.radius * std::max(sc[(a + 1) % 3], sc[(a + 2) % 3]);
            float half = std::max(0.0f, d.height * sc[a] * 0.5f - rad);
            Vec3 axis{float(a == 0), float(a == 1), float(a == 2)};
            Vec3 seg = r * (axis * half);
            b.extents = {std::fabs(seg.x) + rad, std::fabs(seg.y) + rad, std::fabs(seg.z) + rad};
            break;
        }
    }
    return b;
}

ShapeDesc BoxCollider::shape() const {
    ShapeDesc d;
    d.kind = ShapeKind::Box;
    d.size = size;
    return d;
}

ShapeDesc SphereCollider::shape() const {
    ShapeDesc d;
    d.kind = ShapeKind::Sphere;
    d.radius = radius;
    return d;
}

ShapeDesc CapsuleCollider::shape() const {
    ShapeDesc d;
    d.kind = ShapeKind::Capsule;
    d.radius = radius;
    d.height = height;
    d.axis = int(direction.get());
    return d;
}

}  // namespace sb

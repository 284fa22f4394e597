#include "game/units/simple_blob_shadow.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"

[[maybe_unused]] static const auto simpleBlobShadowType = sb::registerComponent<SimpleBlobShadow>("SimpleBlobShadow");

namespace {

// The shortest turn that takes world up onto `normal`.
sb::Quat upTo(sb::Vec3 normal) {
    const sb::Vec3 up = sb::Vec3::up();
    float d = sb::Vec3::dot(up, normal);
    if (d > 0.99999f) return sb::Quat::identity();
    if (d < -0.99999f) return sb::Quat::angleAxis(180, sb::Vec3::right());
    sb::Vec3 axis = sb::Vec3::cross(up, normal).normalized();
    return sb::Quat::angleAxis(std::acos(d) * 57.2957795f, axis);
}

}  // namespace

// The mesh may sit on a child, so it can be laid flat and sized apart from this scale.
void SimpleBlobShadow::awake() {
    renderer_ = object().getInChildren<sb::MeshRenderer>(true);
    if (!renderer_) sb::logError("SimpleBlobShadow on '", object().path(), "': no MeshRenderer to show or hide");
    // The scale divides by it.
    if (DistanceScale == 0) {
        sb::logError("SimpleBlobShadow on '", object().path(), "': DistanceScale must not be 0; using 2");
        DistanceScale = 2;
    }
}

// After the animation has posed the bone this frame.
void SimpleBlobShadow::lateUpdate() {
    const sb::SceneObject* bone = FollowBone.get();
    if (!bone) return;
    sb::Vec3 from = bone->position();
    auto hit = sb::Physics::of(world()).raycast(from, sb::Vec3::down(), rayDist, GroundLayerMask,
                                                sb::QueryTriggers::Exclude);
    sb::MeshRenderer* r = renderer_.get();
    if (!hit) {
        if (r) r->setEnabled(false);
        return;
    }
    if (r) r->setEnabled(true);
    setPosition(*hit);
    setScale(from.y - hit->point.y);
    if (followTerrainRotation) setRotation(hit->normal);
}

void SimpleBlobShadow::setPosition(const sb::RayHit& hit) { object().setPosition(hit.point + sb::Vec3{0, Yoffset, 0}); }

void SimpleBlobShadow::setScale(float floorDistance) {
    float s = BlobShadowSize + floorDistance / DistanceScale;
    object().setLocalScale({s, s, s});
}

void SimpleBlobShadow::setRotation(sb::Vec3 normal) { object().setRotation(upTo(normal)); }

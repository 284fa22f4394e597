#include "game/camera/camera_follow.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

[[maybe_unused]] static const auto cameraFollowType = sb::registerComponent<CameraFollow>("CameraFollow");

void CameraFollow::start() {
    UpdatePlayerTargets();
    firstFrameActive = true;
}

void CameraFollow::UpdatePlayerTargets() {
    targets.clear();
    for (sb::SceneObject* o : world().findWithTag("Player")) targets.emplace_back(o);
}

void CameraFollow::computeMiddlePosition() {
    MiddlePosition = {};
    if (targets.size() == 1) {
        if (sb::SceneObject* t = targets.front().get()) MiddlePosition = t->position();
        return;
    }
    // A destroyed player drops out of the mean rather than pulling it toward zero.
    sb::Vec3 sum;
    int count = 0;
    for (const sb::ObjectRef& r : targets)
        if (sb::SceneObject* t = r.get()) {
            sum += t->position();
            ++count;
        }
    if (count > 0) MiddlePosition = sum * (1.0f / float(count));
}

void CameraFollow::update() {
    if (targets.empty()) return;
    computeMiddlePosition();

    const sb::Vec3 p = object().position();
    const sb::Vec3 m = MiddlePosition;
    const float dt = time().deltaTime;
    float x = p.x + (m.x - p.x) * std::min(1.0f, DampX * dt);
    float y = p.y + ((m.y - heightOffset) - p.y) * std::min(1.0f, DampY * dt);
    float z = FollowZAxis ? p.z + ((m.z + distanceToTarget) - p.z) * std::min(1.0f, DampZ * dt) : distanceToTarget;

    if (firstFrameActive) {
        firstFrameActive = false;
        x = m.x;
        y = m.y - heightOffset;
        z = FollowZAxis ? m.z + distanceToTarget : distanceToTarget;
    }

    // Screen right is world -x, so the right end is the lower bound.
    float lower = MaxRight;
    const float upper = MinLeft;
    if (!CurrentAreaCollider) {
        UseWaveAreaCollider = false;
    } else if (UseWaveAreaCollider) {
        lower = CurrentAreaCollider->object().position().x + AreaColliderViewOffset;
    }
    if (x < lower)
        x = lower;
    else if (x > upper)
        x = upper;

    object().setPosition(sb::Vec3{x, y, z} + AdditionalOffset);
    // Raw quaternion components: a half turn about (0, 180, viewAngle), looking along -z
    // and pitched down slightly for a negative viewAngle.
    object().setRotation(sb::Quat(0, 180, viewAngle, 0).normalized());
}

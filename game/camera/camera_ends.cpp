/*
 * Copies this level's two ends into the active CameraFollow at start, where update() uses them as
 * bounds for the camera's x; without a camera follow it just logs.
 */
#include "game/camera/camera_ends.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/camera/camera_follow.h"

[[maybe_unused]] static const auto cameraEndsType = sb::registerComponent<CameraEnds>("CameraEnds");

void CameraEnds::start() {
    auto* follow = world().findActive<CameraFollow>();
    if (!follow) {
        sb::log("CameraEnds on '", object().path(), "': no camera follow in the scene; the ends are not set");
        return;
    }
    follow->MinLeft = MinLeft;
    follow->MaxRight = MaxRight;
}

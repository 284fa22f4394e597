/*
 * Repositions its object along x each late update from the main camera's x.
 */
#include "game/units/parallax_layer.h"

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"

[[maybe_unused]] static const auto parallaxLayerType = sb::registerComponent<ParallaxLayer>("ParallaxLayer");

void ParallaxLayer::awake() { placedX_ = object().position().x; }

// Late, so the camera has made this frame's move.
void ParallaxLayer::lateUpdate() {
    const sb::Camera* camera = sb::Camera::main(world());
    if (!camera) return;
    sb::Vec3 p = object().position();
    // Computed afresh from the placed x, so nothing accumulates: placed at 10 with follow 0.5, a
    // camera at 20 gives 20.
    p.x = placedX_ + follow * camera->object().position().x;
    object().setPosition(p);
}

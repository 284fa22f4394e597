/*
 * Shifts a texture offset a little each frame, beginning at the component's own offset value;
 * without a renderer, awake logs an error and update does nothing.
 */
#include "game/units/scrolling_background.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

[[maybe_unused]] static const auto scrollingBackgroundType =
    sb::registerComponent<ScrollingBackground>("ScrollingBackground");

void ScrollingBackground::awake() {
    renderer_ = get<sb::MeshRenderer>();
    if (!renderer_) {
        sb::logError("ScrollingBackground on '", object().path(), "': no MeshRenderer to scroll");
        return;
    }
    renderer_->material().setTextureOffset("_MainTex", offset);
}

void ScrollingBackground::update() {
    if (!renderer_) return;
    // At 0.01 widths per second, one full width takes 100 s.
    offset.x += time().deltaTime * kSpeed;
    renderer_->material().setTextureOffset("_MainTex", offset);
}

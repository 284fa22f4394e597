#include "engine/render/camera.h"

#include "engine/core/component_registry.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"

namespace sb {

[[maybe_unused]] static const auto cameraType = registerComponent<Camera>("Camera");

Camera* Camera::main(const World& world) {
    Camera* tagged = nullptr;
    for (Camera* c : world.findAllActive<Camera>())
        if (c->object().compareTag("MainCamera") && (!tagged || c->depth > tagged->depth)) tagged = c;
    return tagged ? tagged : world.findActive<Camera>();
}

// The renderer keeps the cameras on, so a frame need not search the world for them.
void Camera::onEnable() {
    if (Renderer* r = world().service<Renderer>()) r->watch(this);
}
void Camera::onDisable() {
    if (Renderer* r = world().service<Renderer>()) r->unwatch(this);
}

Mat4 Camera::viewMatrix() const {
    return Mat4::lookAt(object().position(), object().rotation());
}

Mat4 Camera::projectionMatrix(float aspect) const {
    return Mat4::perspective(fieldOfView, aspect > 0 ? aspect : 1, nearClipPlane, farClipPlane);
}

Vec3 Camera::worldToScreenPoint(Vec3 world, float w, float h) const {
    Vec3 v = viewMatrix().transformPoint(world);
    Mat4 p = projectionMatrix(w / h);
    float cw = v.z;  // the projection's w is the view depth
    if (cw <= 1e-6f) return {0, 0, v.z};
    float nx = (p.at(0, 0) * v.x) / cw, ny = (p.at(1, 1) * v.y) / cw;
    return {(nx * 0.5f + 0.5f) * w, (0.5f - ny * 0.5f) * h, v.z};
}

}  // namespace sb

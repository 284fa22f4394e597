#include "engine/render/camera.h"

#include <algorithm>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/world.h"

namespace sb {

[[maybe_unused]] static const auto cameraType = registerComponent<Camera>("Camera");

namespace {

// The world's enabled cameras, so finding the main one (every frame, and with every
// camera shake) does not walk the scene. None made yet: no camera was ever enabled.
struct EnabledCameras {
    std::vector<Camera*> list;
};

Camera* mainInHierarchyOrder(const World& world) {
    Camera* tagged = nullptr;
    for (Camera* c : world.findAllActive<Camera>())
        if (c->object().compareTag("MainCamera") && (!tagged || c->depth > tagged->depth)) tagged = c;
    return tagged ? tagged : world.findActive<Camera>();
}

}  // namespace

void Camera::onEnable() {
    if (!world().service<EnabledCameras>()) world().setService(std::make_unique<EnabledCameras>());
    world().service<EnabledCameras>()->list.push_back(this);
}

void Camera::onDisable() {
    if (auto* cameras = world().service<EnabledCameras>()) std::erase(cameras->list, this);
}

Camera* Camera::main(const World& world) {
    const auto* cameras = world.service<EnabledCameras>();
    if (!cameras || cameras->list.empty()) return nullptr;
    if (cameras->list.size() == 1) return cameras->list.front();
    // The highest tagged one when it is alone at its depth; ties and untagged cameras
    // fall to the hierarchy's order, which the list does not keep.
    Camera* tagged = nullptr;
    int atDepth = 0;
    for (Camera* c : cameras->list) {
        if (!c->object().compareTag("MainCamera")) continue;
        if (!tagged || c->depth > tagged->depth) {
            tagged = c;
            atDepth = 1;
        } else if (c->depth == tagged->depth) {
            ++atDepth;
        }
    }
    return tagged && atDepth == 1 ? tagged : mainInHierarchyOrder(world);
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

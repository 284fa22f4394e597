#pragma once
// Shakes and slow motion live on the main camera; callers skip the effect when the main
// camera is missing or lacks the component.
#include "engine/core/world.h"
#include "engine/render/camera.h"

template <class T>
T* FindOnMainCamera(const sb::World& world) {
    sb::Camera* camera = sb::Camera::main(world);
    return camera ? camera->get<T>() : nullptr;
}

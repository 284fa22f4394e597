#pragma once
// A camera as the interface needs it: the world ray under a screen point.
#include "engine/core/math.h"

namespace sb::ui {

class UiCamera {
public:
    virtual ~UiCamera() = default;
    // screenPoint in window pixels from the top-left. False when the camera cannot answer.
    virtual bool screenRay(Vec2 screenPoint, Vec3& origin, Vec3& direction) const = 0;
};

// A camera given by its view-projection matrix and the viewport in pixels.
class MatrixCamera : public UiCamera {
public:
    MatrixCamera(const Mat4& viewProjection, Vec2 viewportSize);
    bool screenRay(Vec2 screenPoint, Vec3& origin, Vec3& direction) const override;

private:
    Mat4 inverse_;
    Vec2 viewport_;
};

}  // namespace sb::ui

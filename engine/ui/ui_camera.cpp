/*
 * Unprojects a window pixel at the near and far ends of the depth range through the inverse
 * view-projection, and returns the ray joining the two points.
 */
#include "engine/ui/ui_camera.h"

namespace sb::ui {

namespace {
// Mat4::transformPoint is affine; unprojecting needs the divide by w.
Vec3 project(const Mat4& m, Vec3 p) {
    const float* a = m.m;
    float w = a[3] * p.x + a[7] * p.y + a[11] * p.z + a[15];
    Vec3 r = m.transformPoint(p);
    return std::fabs(w) > 1e-12f ? r / w : r;
}
}  // namespace

MatrixCamera::MatrixCamera(const Mat4& viewProjection, Vec2 viewportSize)
    : inverse_(viewProjection.inverse()), viewport_(viewportSize) {}

bool MatrixCamera::screenRay(Vec2 p, Vec3& origin, Vec3& direction) const {
    if (viewport_.x <= 0 || viewport_.y <= 0) return false;
    float nx = p.x / viewport_.x * 2.0f - 1.0f;
    // Window y runs down and clip y up, hence the flip: in a viewport 200 pixels high, y = 50
    // gives 0.5.
    float ny = 1.0f - p.y / viewport_.y * 2.0f;
    Vec3 nearP = project(inverse_, {nx, ny, -1.0f});
    Vec3 farP = project(inverse_, {nx, ny, 1.0f});
    Vec3 d = farP - nearP;
    if (d.sqrLength() < 1e-12f) return false;
    origin = nearP;
    direction = d.normalized();
    return true;
}

}  // namespace sb::ui

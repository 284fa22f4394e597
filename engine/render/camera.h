#pragma once
// A perspective camera looking along its object's forward (+z), right +x on screen.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace sb {

class Camera : public Component {
public:
    float fieldOfView = 60;            // vertical, degrees
    float nearClipPlane = 0.3f;        // units
    float farClipPlane = 1000;         // units
    Color backgroundColor = {0.19f, 0.30f, 0.47f, 1};
    float depth = 0;                   // among several tagged cameras the highest is the main one

    template <class Visit> void fields(Visit& v) {
        v("fieldOfView", fieldOfView);
        v("nearClipPlane", nearClipPlane);
        v("farClipPlane", farClipPlane);
        v("backgroundColor", backgroundColor);
        v("depth", depth);
    }

    // The active camera tagged "MainCamera" (highest depth), else the first active one.
    static Camera* main(const World& world);

    void onEnable() override;
    void onDisable() override;

    Mat4 viewMatrix() const;
    Mat4 projectionMatrix(float aspect) const;
    // World point to window pixels (top-left origin) and depth along forward (units).
    Vec3 worldToScreenPoint(Vec3 world, float screenWidth, float screenHeight) const;
};

}  // namespace sb

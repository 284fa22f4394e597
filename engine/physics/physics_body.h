#pragma once
// A physics body moves its scene object under velocity, gravity and contacts. Its
// shape is made of the solid colliders on the same object. Code may still place the
// object between steps: the next step starts from there. Fields written directly
// reach the physics world at the next fixed step.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace sb {

struct BodyState;

class PhysicsBody : public Component {
public:
    float mass = 1;             // kg
    float drag = 0;             // 1/s: velocity shrinks by 1 / (1 + drag × step) each step
    float angularDrag = 0.05f;  // 1/s, likewise for spin
    bool useGravity = true;
    bool isKinematic = false;   // moved only by code; pushes others, is not pushed
    bool freezeRotationX = false;
    bool freezeRotationY = false;
    bool freezeRotationZ = false;
    // Drawn between its last two steps, so it moves evenly at any frame rate; logic
    // still sees where the last step put it. Kinematic bodies are drawn where code puts them.
    bool interpolate = true;

    template <class Visit> void fields(Visit& v) {
        v("mass", mass);
        v("drag", drag);
        v("angularDrag", angularDrag);
        v("useGravity", useGravity);
        v("isKinematic", isKinematic);
        v("freezeRotationX", freezeRotationX);
        v("freezeRotationY", freezeRotationY);
        v("freezeRotationZ", freezeRotationZ);
        v("interpolate", interpolate);
    }

    // World units per second. Kept while the body is out of the world.
    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    // Radians per second about world axes.
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 w);
    void setFreezeRotation(bool x, bool y, bool z) {
        freezeRotationX = x;
        freezeRotationY = y;
        freezeRotationZ = z;
    }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class Physics;
    BodyState* state_ = nullptr;
    Vec3 velocity_;
    Vec3 angularVelocity_;
};

}  // namespace sb

#pragma once
// Colliders: the shapes a scene object has in the physics world. Solid colliders make
// up the shape of the physics body on their own object. Triggers, and colliders below
// a body's object, ride along with that body and never touch it. Without any body a
// collider is static: it moves only when code moves its object. Geometry is in the
// object's local space, scaled with it.
#include <cstdint>
#include <span>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"
#include "engine/physics/bounds.h"
#include "engine/physics/collider_field.h"

namespace sb {

class PhysicsBody;
struct ColliderState;

enum class ShapeKind { Box, Sphere, Capsule };

// Geometry of one collider, unscaled.
struct ShapeDesc {
    ShapeKind kind = ShapeKind::Box;
    Vec3 size = Vec3::one();  // box edge lengths
    float radius = 0.5f;      // sphere and capsule
    float height = 2.0f;      // capsule, end to end
    int axis = 1;             // capsule: 0 x, 1 y, 2 z
    bool operator==(const ShapeDesc&) const = default;
};

// Fields written directly reach the physics world by the next fixed step or query.
class Collider : public Component {
public:
    ColliderField<bool> isTrigger{this, false};  // reports entries instead of blocking
    ColliderField<Vec3> center{this, {}};        // local offset of the shape
    // Multiplied with the other side's; a body uses its first collider's. Units are
    // velocity-driven and friction would eat the speeds they ask for, hence 0.
    ColliderField<float> friction{this, 0};

    template <class Visit> void fields(Visit& v) {
        v("isTrigger", isTrigger);
        v("center", center);
        v("friction", friction);
    }

    // Switching takes effect for collisions and queries at once.
    void setTrigger(bool trigger);
    // The body this collider moves with: an enabled PhysicsBody on its own object or
    // the nearest ancestor.
    PhysicsBody* attachedBody() const;
    // World-space box around the shape where its object stands now.
    Bounds bounds() const;
    Vec3 worldCenter() const;
    virtual ShapeDesc shape() const = 0;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class Physics;
    friend void colliderFieldWritten(Collider& c);
    inline static uint64_t serials_ = 0;
    uint64_t serial_ = ++serials_;  // creation order, which queries answer in
    ColliderState* state_ = nullptr;
};

class BoxCollider : public Collider {
public:
    ColliderField<Vec3> size{this, Vec3::one()};

    template <class Visit> void fields(Visit& v) {
        Collider::fields(v);
        v("size", size);
    }
    ShapeDesc shape() const override;
};

class SphereCollider : public Collider {
public:
    ColliderField<float> radius{this, 0.5f};

    template <class Visit> void fields(Visit& v) {
        Collider::fields(v);
        v("radius", radius);
    }
    ShapeDesc shape() const override;
};

enum class CapsuleAxis { X = 0, Y = 1, Z = 2 };
inline std::span<const EnumEntry> enumNames(CapsuleAxis*) {
    static constexpr EnumEntry e[] = {{"X", 0}, {"Y", 1}, {"Z", 2}};
    return e;
}

class CapsuleCollider : public Collider {
public:
    ColliderField<float> radius{this, 0.5f};
    ColliderField<float> height{this, 2.0f};  // end to end, caps included; below 2 × radius it is a sphere
    ColliderField<CapsuleAxis> direction{this, CapsuleAxis::Y};

    template <class Visit> void fields(Visit& v) {
        Collider::fields(v);
        v("radius", radius);
        v("height", height);
        v("direction", direction);
    }
    ShapeDesc shape() const override;
};

}  // namespace sb

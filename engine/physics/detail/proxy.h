#pragma once
// What each Bullet collision object stands for, and the state the physics world keeps
// per body and per collider; private to the physics floor.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_body.h"

namespace sb {

struct BodyState;
struct ColliderState;

// What a Bullet collision object stands for: a body (with its solid colliders as the
// children of one compound) or one collider of its own.
struct Proxy {
    SceneObject* object = nullptr;
    BodyState* body = nullptr;          // the body, or the body a standalone collider follows
    ColliderState* collider = nullptr;  // set for standalone colliders
};

struct ColliderState : Proxy {
    enum class Place { None, Standalone, InBody };

    Collider* owner = nullptr;
    uint64_t serial = 0;
    std::unique_ptr<btCollisionShape> shape;
    btTransform local = btTransform::getIdentity();
    // As last applied to Bullet.
    ShapeDesc desc;
    Vec3 center;
    Vec3 scale;
    bool trigger = false;
    float friction = 0;
    int layer = 0;
    bool wanted = false;  // enabled and active
    Place place = Place::None;
    std::unique_ptr<btCollisionObject> standalone;
    Vec3 lastPos;
    Quat lastRot;
};

struct BodyState : Proxy {
    PhysicsBody* owner = nullptr;
    std::unique_ptr<btCompoundShape> compound;  // none while `single`
    std::unique_ptr<btRigidBody> rb;
    // One collider and no turning: the body's shape is that collider's, and the body
    // stands where the collider's offset puts it from the object.
    bool single = false;
    btTransform offset = btTransform::getIdentity();
    btTransform offsetInverse = btTransform::getIdentity();
    std::vector<ColliderState*> children;  // child i of the compound, in collider order
    // Standalone colliders that follow it: its triggers and the colliders below it.
    std::vector<ColliderState*> riders;
    bool inWorld = false;
    Vec3 lastPos;
    Quat lastRot;
    // Where the last step started: drawing goes from here to the last pose.
    Vec3 stepFromPos;
    Quat stepFromRot;
    // As last applied to Bullet.
    float mass = 1;
    bool kinematic = false, gravity = true, fx = false, fy = false, fz = false;
    int layer = 0;
};

// The collider behind a contact or hit: `childIndex` picks a body's compound child.
inline ColliderState* colliderOf(const btCollisionObject* o, int childIndex) {
    auto* p = static_cast<Proxy*>(o->getUserPointer());
    if (!p) return nullptr;
    if (p->collider) return p->collider;
    auto& kids = p->body->children;
    if (childIndex < 0 || size_t(childIndex) >= kids.size()) return kids.size() == 1 ? kids[0] : nullptr;
    return kids[size_t(childIndex)];
}

inline bool isDynamic(const Proxy& p) { return !p.collider && !p.body->kinematic; }

// Still to be removed at the end of the frame, itself or through an ancestor.
inline bool leaving(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->parent())
        if (p->isDestroyed()) return true;
    return false;
}

}  // namespace sb

#pragma once
// A headless world with a floor, and small components that drive bodies and record
// trigger entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/layers.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_body.h"

namespace test {

// Sets its body's velocity every fixed step, as units do.
struct Walker : sb::Component {
    sb::Vec3 velocity;
    template <class Visit> void fields(Visit& v) { v("velocity", velocity); }
    void fixedUpdate() override { get<sb::PhysicsBody>()->setVelocity(velocity); }
};

// Writes "<this object> < <other object>" for every trigger entry into a shared log.
struct EnterLog : sb::Component {
    std::vector<std::string>* log = nullptr;
    template <class Visit> void fields(Visit&) {}
    void onTriggerEnter(sb::Collider& other) override {
        log->push_back(object().name() + " < " + other.object().name());
    }
};

class PhysicsWorld : public ::testing::Test {
public:
    static constexpr float kStep = 0.02f;

    void SetUp() override { world.time().fixedDeltaTime = kStep; }

    // Top face at y = 0.
    sb::BoxCollider* floor(sb::Vec3 size = {40, 1, 40}) {
        return box("Floor", {0, -size.y / 2, 0}, size, "Environment");
    }

    // A unit: origin at its feet, capsule 2 high, radius 0.5.
    sb::SceneObject* unit(std::string name, sb::Vec3 at, const char* layer = "Player", bool gravity = true) {
        sb::World::BuildScope build(world);
        sb::SceneObject* o = world.create(std::move(name));
        o->setLayer(layer);
        o->setPosition(at);
        auto* body = o->add<sb::PhysicsBody>();
        body->useGravity = gravity;
        body->setFreezeRotation(true, true, true);
        auto* capsule = o->add<sb::CapsuleCollider>();
        capsule->center = {0, 1, 0};
        return o;
    }

    sb::BoxCollider* box(std::string name, sb::Vec3 at, sb::Vec3 size, const char* layer = "Default",
                         bool trigger = false) {
        sb::World::BuildScope build(world);
        sb::SceneObject* o = world.create(std::move(name));
        o->setLayer(layer);
        o->setPosition(at);
        auto* b = o->add<sb::BoxCollider>();
        b->size = size;
        b->isTrigger = trigger;
        return b;
    }

    EnterLog* logEntries(sb::SceneObject* o) {
        auto* l = o->add<EnterLog>();
        l->log = &entries;
        return l;
    }

    static std::vector<std::string> names(const std::vector<sb::Collider*>& found) {
        std::vector<std::string> out;
        for (auto* c : found) out.push_back(c->object().name());
        return out;
    }

    sb::Physics& physics() { return sb::Physics::of(world); }
    void steps(int n) { world.runFrames(n, kStep); }

    sb::World world;
    std::vector<std::string> entries;
};

}  // namespace test

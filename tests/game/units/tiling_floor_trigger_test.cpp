/*
 * Checks that a trigger shifts a road piece by MoveOffset along x for each collider that enters,
 * in the direction set. The fixture places the piece and a trigger box at the origin; rollIn sends
 * balls through it, and the test compares the piece's final position.
 */
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_body.h"
#include "game/units/tiling_floor_trigger.h"

namespace {

constexpr float kStep = 0.02f;

struct TilingFloorTriggerTest : testing::Test {
    sb::World world;
    sb::SceneObject* piece = nullptr;
    TilingFloorTrigger* trigger = nullptr;

    TilingFloorTriggerTest() { world.time().fixedDeltaTime = kStep; }
    void SetUp() override {
        piece = world.create("RoadPiece");
        piece->setPosition({-4, 0, 1});
        sb::SceneObject* t = world.create("Trigger");
        auto* box = t->add<sb::BoxCollider>();
        box->size = sb::Vec3{2, 2, 6};
        box->isTrigger = true;
        trigger = t->add<TilingFloorTrigger>();
        trigger->ObjectToMove = piece;
        trigger->MoveOffset = 30;
    }
    // A ball that rolls into the trigger from +x over a few steps.
    void rollIn(float z) {
        sb::SceneObject* o = world.create("Ball");
        o->setPosition({4, 0, z});
        o->add<sb::SphereCollider>()->radius = 0.3f;
        auto* b = o->add<sb::PhysicsBody>();
        b->useGravity = false;
        b->setVelocity({-10, 0, 0});
    }
};

TEST_F(TilingFloorTriggerTest, EveryColliderThatEntersMovesThePieceOnceMore) {
    struct Case { DIRECTION dir; float x; };
    // Two balls at an offset of 30 make 60, so the piece goes from -4 to -64 or to 56.
    for (const Case& c : {Case{DIRECTION::Right, -4 - 60}, Case{DIRECTION::Left, -4 + 60}}) {
        SCOPED_TRACE(dirValue(c.dir));
        piece->setPosition({-4, 0, 1});
        trigger->MoveDirection = c.dir;
        rollIn(-1);
        rollIn(1.5f);
        world.runSeconds(0.5f, kStep);
        EXPECT_EQ(piece->position(), (sb::Vec3{c.x, 0, 1}));
        for (sb::SceneObject* r : world.roots())
            if (r->name() == "Ball") world.destroy(r);
        world.frame(kStep);
    }
}

}  // namespace

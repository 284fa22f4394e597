#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/camera/camera_follow.h"

namespace {

constexpr float kEps = 1e-4f;

sb::SceneObject* addPlayer(sb::World& world, sb::Vec3 at) {
    sb::SceneObject* p = world.create("Player");
    p->setTag("Player");
    p->setPosition(at);
    return p;
}

// A rig whose horizontal travel is wide open, so tests of the follow itself see no limits.
CameraFollow* addRig(sb::World& world, float minLeft = 1000, float maxRight = -1000) {
    auto* follow = world.create("GameCamera")->add<CameraFollow>();
    follow->MinLeft = minLeft;
    follow->MaxRight = maxRight;
    return follow;
}

void expectVec(sb::Vec3 got, sb::Vec3 want) {
    EXPECT_NEAR(got.x, want.x, kEps);
    EXPECT_NEAR(got.y, want.y, kEps);
    EXPECT_NEAR(got.z, want.z, kEps);
}

TEST(CameraFollow, SnapsOnItsFirstFrameThenDampsPerAxis) {
    sb::World world;
    sb::SceneObject* player = addPlayer(world, {-4, 1, 0.5f});
    CameraFollow* follow = addRig(world);

    world.frame(0.1f);
    EXPECT_FALSE(follow->firstFrameActive);
    // Two above the player; depth fixed at distanceToTarget, not following the player's z.
    expectVec(follow->object().position(), {-4, 3, 10});

    player->setPosition({-10, 6, 3});
    world.frame(0.1f);
    // x closes 30% of the gap (DampX 3 per second), y 20% (DampY 2).
    expectVec(follow->object().position(), {-4 - 6 * 0.3f, 3 + 5 * 0.2f, 10});

    // A rate that would overshoot closes the gap exactly instead.
    follow->DampX = 10;
    world.frame(0.2f);
    EXPECT_NEAR(follow->object().position().x, -10, kEps);
}

TEST(CameraFollow, FollowsDepthWithAnOffsetWhenAsked) {
    sb::World world;
    sb::SceneObject* player = addPlayer(world, {0, 0, 2});
    CameraFollow* follow = addRig(world);
    follow->FollowZAxis = true;
    follow->AdditionalOffset = {0.5f, 0, -1};

    world.frame(0.1f);
    expectVec(follow->object().position(), {0.5f, 2, 12 - 1});

    player->setPosition({0, 0, 4});
    world.frame(0.1f);
    // Damping starts from the offset position: the offset is added after the limits.
    EXPECT_NEAR(follow->object().position().z, 11 + (14 - 11) * 0.3f - 1, kEps);
}

TEST(CameraFollow, LooksAlongMinusZWithScreenRightToMinusX) {
    sb::World world;
    addPlayer(world, {});
    CameraFollow* follow = addRig(world);
    world.frame(1.0f / 60);

    sb::Vec3 fwd = follow->object().forward();
    sb::Vec3 right = follow->object().right();
    EXPECT_LT(fwd.z, -0.99f);
    EXPECT_LT(right.x, -0.99f);
    float pitchDown = std::asin(-fwd.y) * 180.0f / 3.14159265f;
    EXPECT_NEAR(pitchDown, 3.82f, 0.01f);
}

TEST(CameraFollow, FollowsTheMeanOfThePlayersThatStillExist) {
    sb::World world;
    sb::SceneObject* a = addPlayer(world, {-2, 0, 0});
    sb::SceneObject* b = addPlayer(world, {-6, 4, 0});
    CameraFollow* follow = addRig(world);
    world.frame(0.1f);
    ASSERT_EQ(follow->targets.size(), 2u);
    expectVec(follow->MiddlePosition, {-4, 2, 0});

    // A player made after the start is not followed.
    addPlayer(world, {-100, 0, 0});
    world.destroy(a);
    world.frame(0.1f);
    world.frame(0.1f);
    expectVec(follow->MiddlePosition, {-6, 4, 0});

    // With the last one gone the followed point falls back to zero.
    world.destroy(b);
    world.frame(0.1f);
    world.frame(0.1f);
    expectVec(follow->MiddlePosition, {0, 0, 0});
}

TEST(CameraFollow, SingleDestroyedTargetLeavesThePointAtZero) {
    sb::World world;
    sb::SceneObject* p = addPlayer(world, {-7, 1, 0});
    CameraFollow* follow = addRig(world);
    world.frame(0.1f);
    world.destroy(p);
    world.frame(0.1f);
    world.frame(0.1f);
    expectVec(follow->MiddlePosition, {0, 0, 0});
}

TEST(CameraFollow, WithoutPlayersTheRigStaysWhereItIs) {
    sb::World world;
    CameraFollow* follow = addRig(world, 0, 0);
    follow->object().setPosition({7, 7, 7});
    world.runFrames(3, 0.1f);
    EXPECT_TRUE(follow->targets.empty());
    expectVec(follow->object().position(), {7, 7, 7});
}

struct BoundsCase {
    const char* name;
    float maxRight, minLeft;
    bool collider;          // a wave area collider at x -20
    bool useWaveCollider;
    float viewOffset;
    float playerX;
    float expectedX;
    bool expectedUseFlag;
};

TEST(CameraFollow, StaysBetweenTheLevelEndsAndTheWaveArea) {
    const BoundsCase cases[] = {
        {"defaults pin x to 0 (right)", 0, 0, false, false, 0, -30, 0, false},
        {"defaults pin x to 0 (left)", 0, 0, false, false, 0, 20, 0, false},
        {"inside the level ends", -50, 0, false, false, 0, -30, -30, false},
        {"past the right end", -50, 0, false, false, 0, -80, -50, false},
        {"past the left end", -50, 0, false, false, 0, 10, 0, false},
        {"wave area limits the right", -50, 0, true, true, 5, -30, -15, true},
        {"wave area leaves the left end", -50, 0, true, true, 5, 10, 0, true},
        {"inside the wave area", -50, 0, true, true, 5, -10, -10, true},
        {"collider present but not used", -50, 0, true, false, 5, -30, -30, false},
        {"no collider clears the flag", -50, 0, false, true, 5, -80, -50, false},
        // The lower bound is tested first: past it, the upper bound is never applied.
        {"crossed bounds, below both", 5, 0, false, false, 0, -10, 5, false},
        {"crossed bounds, above the lower", 5, 0, false, false, 0, 7, 0, false},
    };
    for (const BoundsCase& c : cases) {
        SCOPED_TRACE(c.name);
        sb::World world;
        addPlayer(world, {c.playerX, 0, 0});
        CameraFollow* follow = addRig(world, c.minLeft, c.maxRight);
        if (c.collider) {
            sb::SceneObject* area = world.create("Area");
            area->setPosition({-20, 0, 0});
            // The collider's own offset is ignored: the limit is its object's x.
            auto* box = area->add<sb::BoxCollider>();
            box->center = {3, 0, 0};
            follow->CurrentAreaCollider = box;
        }
        follow->UseWaveAreaCollider = c.useWaveCollider;
        follow->AreaColliderViewOffset = c.viewOffset;
        world.frame(0.1f);
        EXPECT_NEAR(follow->object().position().x, c.expectedX, kEps);
        EXPECT_EQ(follow->UseWaveAreaCollider, c.expectedUseFlag);
    }
}

TEST(CameraFollow, ClearedWaveReleasesTheCameraTowardTheNextArea) {
    sb::World world;
    sb::SceneObject* player = addPlayer(world, {-30, 0, 0});
    CameraFollow* follow = addRig(world, 0, -100);
    sb::SceneObject* first = world.create("Area0");
    first->setPosition({-20, 0, 0});
    sb::SceneObject* next = world.create("Area1");
    next->setPosition({-60, 0, 0});
    follow->CurrentAreaCollider = first->add<sb::BoxCollider>();
    follow->UseWaveAreaCollider = true;
    world.frame(0.1f);
    EXPECT_NEAR(follow->object().position().x, -20, kEps);

    follow->CurrentAreaCollider = next->add<sb::BoxCollider>();
    player->setPosition({-80, 0, 0});
    world.runFrames(60, 0.1f);
    EXPECT_NEAR(follow->object().position().x, -60, kEps);

    // A destroyed area collider reads as none: back to the level end, flag cleared.
    world.destroy(next);
    world.runFrames(60, 0.1f);
    EXPECT_NEAR(follow->object().position().x, -80, kEps);
    EXPECT_FALSE(follow->UseWaveAreaCollider);
}

}  // namespace

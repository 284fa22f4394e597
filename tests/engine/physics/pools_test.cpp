// Bullet's pair pools: made with the sizes asked for, once, and a crowd larger than
// them still steps (Bullet takes the rest from the heap).
#include "physics_fixture.h"

using namespace sb;
using test::PhysicsWorld;

namespace {

using PhysicsPoolsTest = PhysicsWorld;

TEST_F(PhysicsPoolsTest, AWorldIsMadeWithThePoolsItAsksForAndKeepsThem) {
    const PhysicsPools fresh;
    EXPECT_EQ(Physics::of(world).pools().contactManifolds, fresh.contactManifolds);
    EXPECT_EQ(Physics::of(world).pools().pairAlgorithms, fresh.pairAlgorithms);
    EXPECT_LT(fresh.contactManifolds, 4096) << "smaller than Bullet's own default";
    EXPECT_FALSE(Physics::create(world, {64, 32})) << "made already";
    EXPECT_EQ(Physics::of(world).pools().contactManifolds, fresh.contactManifolds);

    World other;
    ASSERT_TRUE(Physics::create(other, {64, 32}));
    EXPECT_EQ(Physics::of(other).pools().contactManifolds, 64);
    EXPECT_EQ(Physics::of(other).pools().pairAlgorithms, 32);
}

TEST_F(PhysicsPoolsTest, ACrowdIsGivenRoomForItsPairs) {
    // The brawl arena's 500 enemies on their floor made 544 pairs at most.
    const PhysicsPools crowd = PhysicsPools::forBodies(500);
    EXPECT_GE(crowd.contactManifolds, 544);
    EXPECT_GE(crowd.pairAlgorithms, 544);
    const PhysicsPools few = PhysicsPools::forBodies(3);
    EXPECT_GE(few.contactManifolds, PhysicsPools().contactManifolds) << "never below the default";
}

TEST_F(PhysicsPoolsTest, MorePairsThanThePoolsHoldStillRestOnTheFloor) {
    ASSERT_TRUE(Physics::create(world, {2, 2}));
    floor();
    std::vector<SceneObject*> units;
    for (int i = 0; i < 12; ++i) units.push_back(unit("U" + std::to_string(i), {float(i) * 1.5f - 8, 1, 0}));
    world.runFrames(120, kStep);
    for (SceneObject* u : units) EXPECT_NEAR(u->position().y, 0, 0.05f) << u->name();
}

}  // namespace

/*
 * Checks how a car follows a target: it closes up to a fixed gap, turns to face the target, and
 * stays put when it is near enough or has none. Each case builds a Rig with its own world, runs
 * frames and measures gap and heading from the two objects.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"
#include "game/units/vehicles_control.h"

namespace {

struct Rig {
    sb::World world;
    sb::SceneObject* target = nullptr;
    sb::SceneObject* car = nullptr;

    Rig(sb::Vec3 targetAt, sb::Vec3 carAt) {
        sb::World::BuildScope build(world);
        target = world.create("Target");
        target->setPosition(targetAt);
        car = world.create("Car");
        car->setPosition(carAt);
        car->add<VehiclesControl>()->target = target;
    }
    float gap() const { return (target->position() - car->position()).length(); }
    // 1 when the car's forward points straight at the target.
    float facing() const { return sb::Vec3::dot(car->forward(), (target->position() - car->position()).normalized()); }
};

TEST(VehiclesControl, TrailsAMovingTargetByTheGapAndFacesIt) {
    // Down the street toward -x, then a turn toward +z: the car follows round the corner.
    Rig rig({0, 0, 0}, {3, 0, 0});
    // The target ends at (-0.6, 0, 0.4). After the first move the car is 3.2 away, and one frame
    // must close that to the gap.
    const sb::Vec3 steps[] = {{-0.2f, 0, 0}, {-0.2f, 0, 0}, {-0.2f, 0, 0}, {0, 0, 0.2f}, {0, 0, 0.2f}};
    for (sb::Vec3 step : steps) {
        rig.target->translate(step);
        rig.world.runFrames(1);
        EXPECT_NEAR(rig.gap(), VehiclesControl::kTrail, 1e-4f);
        EXPECT_NEAR(rig.facing(), 1, 1e-4f);
    }
    // Behind the target on the side it came from: after the turn toward +z, at smaller z.
    EXPECT_NEAR(rig.car->position().x, -0.6f, 0.005f);
    EXPECT_LT(rig.car->position().z, rig.target->position().z);
}

TEST(VehiclesControl, StaysWhereItIsWithinTheGap) {
    struct Case {
        const char* what;
        sb::Vec3 car;
    };
    // A distance of exactly kTrail counts as within the gap; the position is compared exactly, so
    // even a tiny move fails.
    const Case cases[] = {{"Inside", {0.03f, 0, 0}}, {"OnTheEdge", {0, 0, VehiclesControl::kTrail}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig({0, 0, 0}, c.car);
        rig.world.runFrames(2);
        EXPECT_EQ(rig.car->position(), c.car);
        EXPECT_NEAR(rig.facing(), 1, 1e-4f);
    }
}

TEST(VehiclesControl, OnTheTargetItKeepsItsHeading) {
    Rig rig({1, 0, 2}, {1, 0, 2});
    // At zero distance there is no direction to turn to, so the forward vector is compared
    // directly instead of through facing().
    rig.car->setRotation(sb::Quat::lookRotation({-1, 0, 0}));
    rig.world.runFrames(2);
    EXPECT_EQ(rig.car->position(), (sb::Vec3{1, 0, 2}));
    EXPECT_NEAR(rig.car->forward().x, -1, 1e-5f);
}

TEST(VehiclesControl, WithoutATargetItStandsStill) {
    Rig rig({0, 0, 0}, {4, 0, 1});
    rig.car->get<VehiclesControl>()->target = nullptr;
    rig.world.runFrames(2);
    EXPECT_EQ(rig.car->position(), (sb::Vec3{4, 0, 1}));
}

}  // namespace

/*
 * Moves a camera between two frames and checks how far a layer at x = 4 follows it for three
 * follow factors. The layer's x should change by follow times the camera's travel, while y and z
 * stay put.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/units/parallax_layer.h"

namespace {

TEST(ParallaxLayer, CopiesItsShareOfTheCamerasTravelAlongX) {
    struct Case {
        float follow;
        float expectX;  // placed at x = 4, after the camera went from 0 to -50
    };
    for (Case c : {Case{1, -46}, Case{0.5f, -21}, Case{0, 4}}) {
        SCOPED_TRACE(c.follow);
        sb::World world;
        sb::SceneObject* camera = nullptr;
        sb::SceneObject* sky = nullptr;
        {
            sb::World::BuildScope build(world);
            camera = world.create("Camera");
            camera->add<sb::Camera>();
            sky = world.create("Sky");
            sky->setPosition({4, 20, -100});
            sky->add<ParallaxLayer>()->follow = c.follow;
        }
        // This frame runs with the camera still at 0, so the later jump counts as -50 of travel:
        // at follow 0.5, 4 - 25 = -21.
        world.runFrames(1);
        camera->setPosition({-50, 2, 10});
        world.runFrames(1);
        EXPECT_NEAR(sky->position().x, c.expectX, 1e-4f);
        EXPECT_EQ(sky->position().y, 20);
        EXPECT_EQ(sky->position().z, -100);
    }
}

}  // namespace

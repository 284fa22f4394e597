/*
 * Loads the camera rig template, places it in a world with one player and checks the result as a
 * whole: the follow moves the rig, while the shake moves only the camera below it. The camera's
 * local position is therefore zero except during a shake, and its world position then equals the
 * rig's.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/object_template.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "game/camera/cam_shake.h"
#include "game/camera/cam_slow_motion_delay.h"
#include "game/camera/camera_follow.h"
#include "game/camera/main_camera.h"

namespace {

TEST(CameraFollowTemplate, RigFollowsAndTheMainCameraShakesAtLocalZeroBelowIt) {
    sb::LogCapture log;
    auto tmpl = sb::Resources::load<sb::ObjectTemplate>("GameCamera");
    ASSERT_NE(tmpl, nullptr);

    sb::World world;
    sb::SceneObject* player = world.create("Player");
    player->setTag("Player");
    // With no rig in the world yet, the lookup must give null rather than fail.
    EXPECT_EQ(FindOnMainCamera<CamShake>(world), nullptr);
    sb::SceneObject* rig = sb::instantiate(world, *tmpl);
    // Already turned the way the follow turns it, so it looks right before any player exists.
    EXPECT_LT(rig->forward().z, -0.99f);
    auto* follow = rig->get<CameraFollow>();
    ASSERT_NE(follow, nullptr);
    auto* shake = FindOnMainCamera<CamShake>(world);
    ASSERT_NE(shake, nullptr);
    sb::SceneObject* camera = &shake->object();
    EXPECT_EQ(camera->parent(), rig);
    EXPECT_TRUE(camera->compareTag("MainCamera"));
    EXPECT_NE(camera->get<CamSlowMotionDelay>(), nullptr);
    EXPECT_FALSE(shake->camShakeX.empty() || shake->camShakeY.empty() || shake->camShakeZ.empty());

    world.runFrames(2);
    EXPECT_EQ(camera->localPosition(), sb::Vec3{});
    // The player was left at its default place, so this is the follow's own two up and ten out.
    EXPECT_EQ(camera->position(), (sb::Vec3{0, 2, 10}));
    // Screen right is world -x; the player is in the middle, a little below the centre.
    auto* view = camera->get<sb::Camera>();
    ASSERT_NE(view, nullptr);
    sb::Vec3 centre = view->worldToScreenPoint({0, 0, 0}, 1600, 900);
    sb::Vec3 toMinusX = view->worldToScreenPoint({-1, 0, 0}, 1600, 900);
    EXPECT_NEAR(centre.x, 800, 0.5f);
    // Half of 900 is 450; a larger y is lower on the screen.
    EXPECT_GT(centre.y, 450);
    EXPECT_GT(toMinusX.x, centre.x);

    shake->Shake(0.3f);
    world.runFrames(3);
    EXPECT_NE(camera->position(), rig->position());
    // Together with the three frames above this outlasts the 0.3 s shake, which must end at
    // exactly zero.
    world.runSeconds(0.3f);
    EXPECT_EQ(camera->localPosition(), sb::Vec3{});
    EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

}  // namespace

#include "game/camera/camera_ends.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/camera/camera_follow.h"

namespace {

// The shared rig comes with the scene; the level built afterwards brings its own ends,
// and the camera keeps to them from its first frame.
TEST(CameraEnds, ALevelBuiltAfterTheRigSetsTheEndsTheCameraKeepsTo) {
    sb::World world;
    sb::SceneObject* player = world.create("Player");
    player->setTag("Player");
    player->setPosition({-150, 0, 0});
    auto* follow = world.create("GameCamera")->add<CameraFollow>();
    follow->MaxRight = -54;
    auto* ends = world.create("Level")->add<CameraEnds>();
    ends->MinLeft = 4;
    ends->MaxRight = -120;
    world.frame(0.1f);
    EXPECT_FLOAT_EQ(follow->object().position().x, -120);
    player->setPosition({30, 0, 0});
    world.runFrames(200, 0.05f);
    EXPECT_FLOAT_EQ(follow->object().position().x, 4);
}

TEST(CameraEnds, WithoutACameraSaysSoAndChangesNothing) {
    sb::World world;
    sb::LogCapture log;
    world.create("Level")->add<CameraEnds>();
    world.frame(0.1f);
    EXPECT_TRUE(log.contains("CameraEnds on 'Level': no camera follow in the scene; the ends are not set"));
    EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

}  // namespace

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/input/active_device.h"

namespace {

// The game scene as the desktop app starts it: the device is chosen before the first scene.
void startGame(sb::World& world, sb::InputDevice device) {
    sb::ActiveDevice::install(world, device);
    ASSERT_TRUE(sb::SceneManager::of(world).loadSceneNow("01_Game"));
}

bool shown(const sb::World& world, const char* path) {
    const sb::SceneObject* o = world.find(path);
    return o && o->activeInHierarchy();
}

TEST(GameSceneFirstFrames, TheTouchControlsShowOnlyWhenPlayingByTouch) {
    for (auto [device, touchControls] : {std::pair{sb::InputDevice::Keyboard, false}, std::pair{sb::InputDevice::Joypad, false},
                                         std::pair{sb::InputDevice::Touch, true}}) {
        SCOPED_TRACE(std::string(sb::inputDeviceName(device)));
        sb::World world;
        startGame(world, device);
        world.frame(1.0f / 60);
        EXPECT_TRUE(shown(world, "UI/HUD"));
        EXPECT_EQ(shown(world, "UI/TouchScreenControls"), touchControls) << "in the first frame";
        world.runSeconds(1.0f);
        EXPECT_EQ(shown(world, "UI/TouchScreenControls"), touchControls) << "a second in";
    }
}

}  // namespace

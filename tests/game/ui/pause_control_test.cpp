#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/input/active_device.h"
#include "engine/input/keys.h"
#include "game/ui/ui_manager.h"
#include "tests/game/frame/input_test_support.h"
#include "support/without_adverts.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

bool shown(const sb::World& world, const char* path) {
    const sb::SceneObject* o = world.find(path);
    return o && o->activeInHierarchy();
}

// The game scene as shipped, played with a keyboard or a joypad: the pause key goes
// through the input manager's bindings like any other press.
TEST(PauseControl, ThePauseKeyPausesAndResumesTheGameLikeTheButtons) {
    struct Case { sb::InputDevice device; sb::Key key; };
    for (const Case& c : {Case{sb::InputDevice::Keyboard, sb::Key::Escape}, Case{sb::InputDevice::Joypad, sb::Key::JoypadStart}}) {
        SCOPED_TRACE(std::string(sb::inputDeviceName(c.device)));
        sb::LogCapture log;
        sb::World world;
        sb::test::withoutAdverts(world);
        inputtest::Feed& feed = inputtest::attachFeed(world);
        sb::ActiveDevice::install(world, c.device);
        ASSERT_TRUE(sb::SceneManager::of(world).loadSceneNow("01_Game"));
        world.runSeconds(1.0f, kFrame);
        const float normal = world.time().timeScale;
        ASSERT_GT(normal, 0);
        ASSERT_TRUE(shown(world, "UI/HUD"));

        feed.tap(c.key);
        world.frame(kFrame);
        EXPECT_EQ(world.time().timeScale, 0);
        EXPECT_TRUE(shown(world, "UI/Pause"));
        EXPECT_FALSE(shown(world, "UI/HUD"));

        world.runFrames(30, kFrame);  // a held pause stays
        EXPECT_EQ(world.time().timeScale, 0);

        // A quit panel opened over the pause screen goes first.
        world.findActive<UIManager>()->OnClickQuit();
        feed.tap(c.key);
        world.frame(kFrame);
        EXPECT_FALSE(shown(world, "UI/QuitPanel"));
        EXPECT_TRUE(shown(world, "UI/Pause"));
        EXPECT_EQ(world.time().timeScale, 0);

        // So does the settings panel, which must not wait hidden for the next pause.
        sb::SceneObject* settings = world.find("UI/Pause")->find("SettingsPanel");
        ASSERT_NE(settings, nullptr);
        settings->setActive(true);
        world.frame(kFrame);
        feed.tap(c.key);
        world.frame(kFrame);
        EXPECT_FALSE(settings->activeSelf());
        EXPECT_TRUE(shown(world, "UI/Pause"));
        EXPECT_EQ(world.time().timeScale, 0);

        feed.tap(c.key);
        world.frame(kFrame);
        EXPECT_EQ(world.time().timeScale, normal);
        EXPECT_TRUE(shown(world, "UI/HUD"));
        EXPECT_FALSE(shown(world, "UI/Pause"));

        // Away from play (here the game-over screen) the key pauses nothing.
        world.findActive<UIManager>()->ShowMenu("GameOver");
        feed.tap(c.key);
        world.frame(kFrame);
        EXPECT_EQ(world.time().timeScale, normal);
        EXPECT_TRUE(shown(world, "UI/GameOver"));
        EXPECT_EQ(log.errors(), std::vector<std::string>{});
    }
}

}  // namespace

/*
 * Presses the back key in a running world and watches the quit confirmation open and close. The
 * first test loads the main menu, adds a QuitApp and taps each device's back key through the input
 * feed; the second has no scene and so no panel, and expects an error instead. A tap takes effect
 * only when frames run after it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/input/active_device.h"
#include "engine/input/keys.h"
#include "game/ui/quit_app.h"
#include "tests/game/frame/input_test_support.h"
#include "support/without_adverts.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// False both for a path that finds nothing and for an object hidden by itself or by a parent.
bool shown(const sb::World& world, const char* path) {
    const sb::SceneObject* o = world.find(path);
    return o && o->activeInHierarchy();
}

// The main menu scene with a QuitApp of the test's own, played with each device.
TEST(QuitApp, TheBackKeyOpensTheQuitConfirmationAndTheNextOneClosesIt) {
    struct Case { sb::InputDevice device; sb::Key back; };
    for (const Case& c : {Case{sb::InputDevice::Keyboard, sb::Key::Escape}, Case{sb::InputDevice::Joypad, sb::Key::JoypadB},
                          Case{sb::InputDevice::Touch, sb::Key::Escape}}) {  // the phone's back key
        SCOPED_TRACE(std::string(sb::inputDeviceName(c.device)));
        sb::LogCapture log;
        sb::World world;
        sb::test::withoutAdverts(world);
        inputtest::Feed& feed = inputtest::attachFeed(world);
        sb::ActiveDevice::install(world, c.device);
        ASSERT_TRUE(sb::SceneManager::of(world).loadSceneNow("00_MainMenu"));
        world.create("Back")->add<QuitApp>();
        // Lets the scene and the added component start and settle before the first press.
        world.runSeconds(0.5f, kFrame);
        ASSERT_FALSE(shown(world, "UI/QuitPanel"));

        feed.tap(c.back);
        world.runFrames(3, kFrame);
        EXPECT_TRUE(shown(world, "UI/QuitPanel"));
        // Half a second without a new press: the one that opened the panel must not be taken again
        // and close it.
        world.runFrames(30, kFrame);  // it stays open
        EXPECT_TRUE(shown(world, "UI/QuitPanel"));

        feed.tap(c.back);
        world.runFrames(3, kFrame);
        EXPECT_FALSE(shown(world, "UI/QuitPanel"));
        EXPECT_EQ(log.errors(), std::vector<std::string>{});
    }
}

TEST(QuitApp, WithNoQuitPanelAnywhereItSaysSo) {
    sb::LogCapture log;
    sb::World world;
    inputtest::Feed& feed = inputtest::attachFeed(world);
    world.create("Back")->add<QuitApp>();
    // The component gets a frame to start before the key is pressed.
    world.frame(kFrame);
    feed.tap(sb::Key::Escape);
    world.frame(kFrame);
    // The whole list is compared, so one press must give exactly one line, naming the object that
    // carries the component.
    EXPECT_EQ(log.errors(), std::vector<std::string>{"QuitApp on 'Back': no quit panel to open"});
}

}  // namespace

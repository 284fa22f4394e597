#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>

#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/input/active_device.h"
#include "engine/input/input.h"
#include "engine/platform/app_setup.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_font.h"
#include "tests/engine/platform/queued_input.h"
#include "support/without_adverts.h"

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

// The app's world with its pointer feed, in the game scene.
struct AppGame {
    sb::World world;
    std::deque<sb::DeviceEvent> pending;

    AppGame() {
        sb::setUpWorld(world, {});
        sb::test::withoutAdverts(world);
        sb::Input::of(world).addSource(std::make_unique<sb::test::QueuedInput>(&pending));
        startGame(world, sb::InputDevice::Keyboard);
    }
    ~AppGame() { sb::ui::UiFont::setFallback(nullptr); }

    // The pause button sits at the top right of the 1280 x 720 screen.
    void clickPauseButton() {
        const sb::Vec2 at{1280 - 24 - 38, 24 + 38};
        pending.push_back(sb::DeviceEvent::pointerEvent(sb::DeviceEvent::Type::PointerDown, 0, at));
        pending.push_back(sb::DeviceEvent::pointerEvent(sb::DeviceEvent::Type::PointerUp, 0, at));
    }
    float faderOpacity() const {
        const sb::SceneObject* o = world.find("UI/Fader");
        const auto* img = o ? o->get<sb::ui::Image>() : nullptr;
        return img && img->enabled() ? img->color().a : 0.0f;
    }
};

// The first picture is the fade-in's dark start, held until it fades, so the view never
// shows the scene lit and then goes black. The fading image lies above the screens but
// takes no clicks from them; the interface comes up during frame 1, after that frame's
// pointers, and is first seen at its end.
TEST(GameSceneFirstFrames, StartsDarkAndTakesClicksFromTheFirstFrameSeen) {
    {
        AppGame game;
        float last = 1;
        for (int frame = 1; frame <= 60; ++frame) {
            game.world.frame(1.0f / 60);
            float a = game.faderOpacity();
            if (frame <= 10) {
                EXPECT_FLOAT_EQ(a, 1.0f) << "frame " << frame;
            }
            EXPECT_LE(a, last) << "frame " << frame;
            last = a;
        }
        EXPECT_FLOAT_EQ(last, 0.0f);
    }
    for (int clickFrame : {2, 12, 30}) {
        SCOPED_TRACE(testing::Message() << "click in frame " << clickFrame);
        AppGame game;
        game.world.runFrames(clickFrame - 1, 1.0f / 60);
        game.clickPauseButton();
        game.world.frame(1.0f / 60);
        EXPECT_EQ(game.world.time().timeScale, 0.0f);
        EXPECT_TRUE(shown(game.world, "UI/Pause"));
    }
}

}  // namespace

/*
 * Drives menu buttons by key, stick, touch and mouse, and checks which one is selected, what is
 * shown and which sounds start. Most tests use PausedGame, which loads the shipped game scene and
 * pauses it; input goes in through its feed or the event system, frames are run, and the selection
 * is read back as an object path. The last two tests use Column, a small menu built in code, and
 * raise actions directly. A selection moves one frame after its press is handled, so frames must
 * run between input and check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/input/active_device.h"
#include "engine/input/keys.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/element_point.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/ui/ui_button_events.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_selection_frame.h"
#include "tests/game/frame/input_test_support.h"
#include "support/without_adverts.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Button names are added to these: kColumn + "Quit" is UI/Pause/Panel/Column/Quit.
const std::string kColumn = "UI/Pause/Panel/Column/";
const std::string kRow = "UI/QuitPanel/Panel/Row/";

// The shipped game scene, paused: the pause screen's buttons as a player meets them.
struct PausedGame {
    sb::World world;
    // Declared after the world because it is attached to it, and members are built in the order
    // they are declared.
    inputtest::Feed& feed = inputtest::attachFeed(world);

    explicit PausedGame(sb::InputDevice device) {
        sb::test::withoutAdverts(world);
        // Device and screen size are set before the scene loads, so its objects find them already
        // in place when they wake.
        sb::ActiveDevice::install(world, device);
        sb::ui::UiSystem::of(world).setScreenSize({1280, 720});
        EXPECT_TRUE(sb::SceneManager::of(world).loadSceneNow("01_Game"));
        world.runSeconds(1.0f, kFrame);
        ui().Pause();
        world.runFrames(2, kFrame);
    }

    UIManager& ui() { return *world.findActive<UIManager>(); }
    // Gives the full path, so the pause menu's buttons cannot be mistaken for those of another
    // panel.
    std::string selected() {
        sb::SceneObject* s = sb::ui::EventSystem::current(world)->selected();
        return s ? s->path() : "nothing";
    }
    // Asks for the whole chain of parents: a button that is itself active under a closed panel is
    // not shown. A path that does not exist gives false too.
    bool shown(const std::string& path) {
        const sb::SceneObject* o = world.find(path);
        return o && o->activeInHierarchy();
    }
    // One frame takes the key and the next moves the selection, so three frames leave one to spare
    // before the check.
    void press(sb::Key k, int frames = 3) {
        feed.tap(k);
        world.runFrames(frames, kFrame);
    }
    // Interface clips started from now on (the street goes on with its own).
    size_t mark() const { return sb::AudioSystem::of(const_cast<sb::World&>(world)).started().size(); }
    // `from` is a count taken earlier with mark(), used as an index into the list of started
    // clips. The name filter is needed because the street's own sounds start in between.
    std::vector<std::string> soundsSince(size_t from) {
        std::vector<std::string> out;
        const auto& s = sb::AudioSystem::of(world).started();
        for (size_t i = from; i < s.size(); ++i)
            if (s[i].name.starts_with("sounds/sfx/ui_")) out.push_back(s[i].name);
        return out;
    }
};

TEST(UIButtonEvents, ArrowsDpadAndStickMoveThePauseSelectionOneStepAPressAndStopAtTheEnds) {
    using K = sb::Key;
    struct Case {
        const char* name;
        sb::InputDevice device;
        std::vector<K> keys;  // each its own press
        std::string want;
    };
    // The keys count steps from Resume: one down is Restart, two Settings and four Quit, so a
    // fifth press tests the lower end.
    const std::vector<Case> cases = {
        {"opens on Resume", sb::InputDevice::Keyboard, {}, "Resume"},
        {"one down", sb::InputDevice::Keyboard, {K::DownArrow}, "Restart"},
        {"S is down too", sb::InputDevice::Keyboard, {K::S, K::S}, "Settings"},
        {"down to the last", sb::InputDevice::Keyboard, {K::DownArrow, K::DownArrow, K::DownArrow, K::DownArrow}, "Quit"},
        {"no wrap past the last", sb::InputDevice::Keyboard, {K::DownArrow, K::DownArrow, K::DownArrow, K::DownArrow, K::DownArrow}, "Quit"},
        {"no wrap above the first", sb::InputDevice::Keyboard, {K::UpArrow}, "Resume"},
        {"down and back up", sb::InputDevice::Keyboard, {K::DownArrow, K::DownArrow, K::UpArrow}, "Restart"},
        {"sideways in a column: nothing", sb::InputDevice::Keyboard, {K::RightArrow, K::LeftArrow}, "Resume"},
        {"d-pad", sb::InputDevice::Joypad, {K::JoypadDpadDown, K::JoypadDpadDown}, "Settings"},
        {"d-pad stops at the last", sb::InputDevice::Joypad, {K::JoypadDpadDown, K::JoypadDpadDown, K::JoypadDpadDown, K::JoypadDpadDown, K::JoypadDpadDown}, "Quit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sb::LogCapture log;
        // A new game for each case, so each one counts from Resume again.
        PausedGame g(c.device);
        for (K k : c.keys) g.press(k);
        EXPECT_EQ(g.selected(), kColumn + c.want);
        EXPECT_EQ(log.errors(), std::vector<std::string>{});
    }
}

TEST(UIButtonEvents, TheStickStepsOncePerLean) {
    PausedGame g(sb::InputDevice::Joypad);
    g.feed.stick(0, -1);
    // Twenty frames are a third of a second; if the lean repeated, the selection would be past
    // Restart by now.
    g.world.runFrames(20, kFrame);  // held down: one step
    EXPECT_EQ(g.selected(), kColumn + "Restart");
    // The stick need not be exactly centred: a lean of about 0.18 is enough to arm the next step.
    g.feed.stick(0.1f, -0.15f);  // back inside the dead zone
    g.world.runFrames(3, kFrame);
    g.feed.stick(0, -1);
    g.world.runFrames(3, kFrame);
    EXPECT_EQ(g.selected(), kColumn + "Settings");
    // Going from full down to full up passes no frame in the dead zone, yet it counts as a new
    // lean and steps back from Settings to Restart.
    g.feed.stick(0, 1);  // straight over to up
    g.world.runFrames(3, kFrame);
    EXPECT_EQ(g.selected(), kColumn + "Restart");
}

TEST(UIButtonEvents, TheSelectionMovesTheFrameAfterThePressAndTakesTheFrameAndScaleAlong) {
    PausedGame g(sb::InputDevice::Keyboard);
    auto frameShown = [&](const std::string& button) {
        return g.shown(kColumn + button + "/SelectionFrame");
    };
    EXPECT_TRUE(frameShown("Resume"));
    EXPECT_FALSE(frameShown("Restart"));
    g.feed.tap(sb::Key::DownArrow);
    g.world.frame(kFrame);
    EXPECT_EQ(g.selected(), kColumn + "Resume");  // the neighbour is chosen a frame later
    g.world.frame(kFrame);
    EXPECT_EQ(g.selected(), kColumn + "Restart");
    EXPECT_FALSE(frameShown("Resume"));
    EXPECT_TRUE(frameShown("Restart"));
    EXPECT_GT(g.world.find(kColumn + "Restart")->localScale().x, 1.0f);
    // Compared exactly: the button left behind must be set back to 1, not merely close to it.
    EXPECT_EQ(g.world.find(kColumn + "Resume")->localScale().x, 1.0f);
}

// Slow frames bring presses in frames back to back: none may be lost.
TEST(UIButtonEvents, PressesInFramesBackToBackEachTakeAStep) {
    PausedGame g(sb::InputDevice::Keyboard);
    // Each tap comes in the very frame in which the step before it is still being carried out.
    // Quit is four steps from Resume, so one lost press would stop the selection short of it.
    for (int i = 0; i < 4; ++i) {
        g.feed.tap(sb::Key::DownArrow);
        g.world.frame(kFrame);
    }
    // The last step is still due after the loop.
    g.world.runFrames(2, kFrame);
    EXPECT_EQ(g.selected(), kColumn + "Quit");
}

TEST(UIButtonEvents, TheOpeningSelectionIsSilentAndLaterOnesSoundEvenWithTheGameStopped) {
    PausedGame g(sb::InputDevice::Keyboard);
    // With game time at 0, a delay or a sound that waited for game time would never come, so the
    // checks below depend on real time.
    ASSERT_EQ(g.world.time().timeScale, 0);  // game time stands still on the pause screen
    size_t m = g.mark();
    // Closing and reopening the screen selects Resume afresh, and from the mark on no interface
    // sound may start.
    g.ui().Resume();
    g.world.runFrames(2, kFrame);
    g.ui().Pause();
    g.world.runFrames(2, kFrame);
    EXPECT_EQ(g.selected(), kColumn + "Resume");
    EXPECT_EQ(g.soundsSince(m), std::vector<std::string>{});

    // The mark is taken before the wait, so a late sound from the opening selection would be
    // counted as well.
    m = g.mark();
    g.world.runFrames(6, kFrame);  // a tenth of a second of real time
    g.press(sb::Key::DownArrow);
    EXPECT_EQ(g.soundsSince(m), std::vector<std::string>{"sounds/sfx/ui_select"});

    // Quit: its press sound, then the confirmation, whose No takes the selection silently.
    m = g.mark();
    // The selection is on Restart by now, so three steps reach Quit: three select sounds, then one
    // press sound. A fifth entry would mean that No sounded when it took the selection.
    g.press(sb::Key::DownArrow);
    g.press(sb::Key::DownArrow);
    g.press(sb::Key::DownArrow);
    g.press(sb::Key::Return);
    EXPECT_TRUE(g.shown("UI/QuitPanel"));
    EXPECT_EQ(g.selected(), kRow + "No");
    EXPECT_EQ(g.soundsSince(m), (std::vector<std::string>{"sounds/sfx/ui_select", "sounds/sfx/ui_select",
                                                          "sounds/sfx/ui_select", "sounds/sfx/ui_press"}));
}

TEST(UIButtonEvents, EnterAndSpaceChooseTheSelectedButtonOnly) {
    for (sb::Key k : {sb::Key::Return, sb::Key::Space}) {
        SCOPED_TRACE(int(k));
        PausedGame g(sb::InputDevice::Keyboard);
        // Moves off Resume first; otherwise a key that always chose the opening button could not
        // be told from one that chooses the selected button.
        for (int i = 0; i < 4; ++i) g.press(sb::Key::DownArrow);
        g.press(k);
        EXPECT_TRUE(g.shown("UI/QuitPanel"));  // Quit's, not Resume's
        EXPECT_TRUE(g.shown("UI/Pause"));
        g.press(sb::Key::LeftArrow);
        EXPECT_EQ(g.selected(), kRow + "Yes");
        g.press(sb::Key::LeftArrow);  // nothing left of Yes
        EXPECT_EQ(g.selected(), kRow + "Yes");
        g.press(sb::Key::RightArrow);
        // The selection is back on No, which closes the confirmation alone: game time still stands
        // at 0 under the pause screen.
        g.press(k);
        EXPECT_FALSE(g.shown("UI/QuitPanel"));
        EXPECT_EQ(g.world.time().timeScale, 0);
    }
}

// Escape raises "Cancel" and "Pause" together; each back press must act once.
TEST(UIButtonEvents, OneBackPressClosesOnlyTheTopMenu) {
    struct Case { sb::InputDevice device; sb::Key back; };
    for (const Case& c : {Case{sb::InputDevice::Keyboard, sb::Key::Escape}, Case{sb::InputDevice::Joypad, sb::Key::JoypadB}}) {
        SCOPED_TRACE(std::string(sb::inputDeviceName(c.device)));
        sb::LogCapture log;
        PausedGame g(c.device);
        // Puts the confirmation over the pause menu, so there are two layers to close, one for
        // each back press.
        g.ui().OnClickQuit();
        g.world.runFrames(2, kFrame);
        g.press(c.back);
        EXPECT_FALSE(g.shown("UI/QuitPanel"));
        // Were one press taken twice, the pause menu would close along with the confirmation and
        // time would run again.
        EXPECT_TRUE(g.shown("UI/Pause"));
        EXPECT_EQ(g.world.time().timeScale, 0);
        g.press(c.back);
        EXPECT_FALSE(g.shown("UI/Pause"));
        EXPECT_TRUE(g.shown("UI/HUD"));
        EXPECT_GT(g.world.time().timeScale, 0);
        EXPECT_EQ(log.errors(), std::vector<std::string>{});
    }
}

TEST(UIButtonEvents, WithTheSelectionLostTheScreenOpenedLastTakesItBack) {
    PausedGame g(sb::InputDevice::Keyboard);
    g.ui().OnClickQuit();
    g.world.runFrames(2, kFrame);
    // The selection is lost in two ways: nothing is selected at all, or the selected object is the
    // HUD's pause button, which is hidden while the game is paused. Both must be noticed.
    for (const char* lost : {"a tap beside the buttons", "a hidden button's"}) {
        SCOPED_TRACE(lost);
        auto* es = sb::ui::EventSystem::current(g.world);
        if (std::string(lost) == "a tap beside the buttons") es->setSelected(nullptr);
        else es->setSelected(g.world.find("UI/HUD/PauseButton"));
        g.world.runFrames(2, kFrame);
        EXPECT_EQ(g.selected(), kRow + "No");  // the confirmation's, not the pause menu's under it
    }
    // With the confirmation closed, the pause menu is the last open screen and takes the selection
    // without a key press.
    g.ui().QuitNo();
    g.world.runFrames(2, kFrame);
    EXPECT_EQ(g.selected(), kColumn + "Resume");
}

// By touch the input manager polls no keys: the interface reads the phone's back key.
TEST(UIButtonEvents, ByTouchThePhonesBackKeyClosesTheTopMenu) {
    PausedGame g(sb::InputDevice::Touch);
    g.ui().OnClickQuit();
    g.world.runFrames(2, kFrame);
    // The same key closes one layer a press, as on the keyboard: first the confirmation, then the
    // pause menu.
    g.press(sb::Key::Escape);
    EXPECT_FALSE(g.shown("UI/QuitPanel"));
    EXPECT_TRUE(g.shown("UI/Pause"));
    g.press(sb::Key::Escape);
    EXPECT_TRUE(g.shown("UI/HUD"));
    EXPECT_GT(g.world.time().timeScale, 0);
    g.press(sb::Key::Escape);  // in play no menu is open: nothing
    EXPECT_TRUE(g.shown("UI/HUD"));
}

TEST(UIButtonEvents, AMousePressSoundsAndSelectsAndTheReleaseChooses) {
    PausedGame g(sb::InputDevice::Keyboard);
    auto* es = sb::ui::EventSystem::current(g.world);
    sb::SceneObject* quit = g.world.find(kColumn + "Quit");
    sb::Vec2 c;
    std::string why;
    // Works out where the button lies on the screen; without a point the rest has no meaning, so
    // the reason is printed and the test ends.
    ASSERT_TRUE(sb::ui::elementScreenPoint(*quit, {}, c, why)) << why;
    size_t m = g.mark();
    // No frame is run between the press and the checks: sound and selection must come within the
    // call. Only the press sound is allowed, though the selection moves as well.
    es->pointerDown(0, c);
    EXPECT_EQ(g.soundsSince(m), std::vector<std::string>{"sounds/sfx/ui_press"});
    EXPECT_EQ(g.selected(), kColumn + "Quit");
    EXPECT_FALSE(g.shown("UI/QuitPanel"));
    // The panel opens on letting go, so the press alone leaves it closed.
    es->pointerUp(0, c);
    EXPECT_TRUE(g.shown("UI/QuitPanel"));
}

// A menu built in code: three buttons in a column.
struct Column {
    sb::World world;
    sb::ui::EventSystem* events = nullptr;
    std::vector<sb::SceneObject*> buttons;
    std::vector<UIButtonEvents*> widgets;

    explicit Column(sb::ui::NavigationMode mode) {
        sb::ui::UiSystem::of(world).setScreenSize({1280, 720});
        sb::SceneObject* root = world.create("Menu");
        root->add<sb::ui::Canvas>();
        events = world.create("EventSystem")->add<sb::ui::EventSystem>();
        for (int i = 0; i < 3; ++i) {
            sb::SceneObject* b = world.create("B" + std::to_string(i), root);
            // y is 100, 0 and -100, so B0 is at the top and B2 at the bottom.
            sb::ui::RectTransform::of(*b).anchoredPosition = {0, 100.0f - 100.0f * float(i)};
            b->add<sb::ui::Image>();
            widgets.push_back(b->add<UIButtonEvents>());
            b->add<sb::ui::Button>()->navigation.mode = mode;
            buttons.push_back(b);
        }
    }
    // Raises the action itself, without a key or a device, then runs the two frames a step needs.
    void raise(const char* action) {
        InputManager::onInputEvent(world).raise(action, BUTTONSTATE::PRESS);
        world.runFrames(2, kFrame);
    }
    std::string selected() const { return events->selected() ? events->selected()->name() : "nothing"; }
};

TEST(UIButtonEvents, OnlyTheSelectedButtonMovesAndContentMayWrapTheColumn) {
    Column col(sb::ui::NavigationMode::Explicit);
    // Sets both directions of one link: link(0, 1) makes B1 the one below B0 and B0 the one above
    // B1.
    auto link = [&](int i, int down) {
        col.buttons[size_t(i)]->get<sb::ui::Button>()->navigation.selectOnDown = col.buttons[size_t(down)];
        col.buttons[size_t(down)]->get<sb::ui::Button>()->navigation.selectOnUp = col.buttons[size_t(i)];
    };
    link(0, 1);
    link(1, 2);
    link(2, 0);  // the last leads back to the first
    // Starts in the middle, where a link leads both ways. All three buttons receive the action, so
    // if the unselected ones acted too, one press would move more than one step.
    col.events->setSelected(col.buttons[1]);
    // In Explicit mode only set links count, and none leads right.
    col.raise("Right");
    EXPECT_EQ(col.selected(), "B1");
    col.raise("Down");
    EXPECT_EQ(col.selected(), "B2");
    col.raise("Down");
    EXPECT_EQ(col.selected(), "B0");
    col.raise("Up");
    EXPECT_EQ(col.selected(), "B2");
    col.raise("Jump");  // not a direction
    EXPECT_EQ(col.selected(), "B2");
}

TEST(UIButtonEvents, ByTouchTheOpeningSelectionHappensOnceAndIsNotRestored) {
    Column col(sb::ui::NavigationMode::Vertical);
    sb::SceneObject* im = col.world.create("InputManager");
    auto* manager = im->add<InputManager>();  // awake switches it to touch
    ASSERT_EQ(manager->inputType, INPUTTYPE::TOUCHSCREEN);
    // Hidden while the flag is set, so that showing it again is the moment at which it opens with
    // the flag on.
    col.buttons[0]->setActive(false);
    col.widgets[0]->selectOnStart = true;
    col.buttons[0]->setActive(true);
    EXPECT_EQ(col.selected(), "B0");
    // By touch no button needs to stay marked, so five frames must leave the selection empty.
    col.events->setSelected(nullptr);
    col.world.runFrames(5, kFrame);
    EXPECT_EQ(col.selected(), "nothing");
    // Once keys are in use a selection is needed again, and a single frame is enough to give it
    // back to B0.
    manager->inputType = INPUTTYPE::KEYBOARD;  // a key was pressed
    col.world.runFrames(1, kFrame);
    EXPECT_EQ(col.selected(), "B0");
}

}  // namespace

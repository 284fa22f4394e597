// The shipped "TouchScreenControls" and the HUD's hand pointer, in the real interface
// template, touched as a finger would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object_template.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_system.h"
#include "game/frame/input_manager.h"
#include "game/frame/next_area_pointer.h"
#include "game/frame/ui_button.h"
#include "game/frame/ui_joystick.h"
#include "game/ui/ui_manager.h"
#include "tests/game/frame/input_test_support.h"
#include "support/without_adverts.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct TouchScreenTest : testing::Test {
    sb::World world;
    sb::LogCapture log;
    InputManager* manager = nullptr;
    sb::SceneObject* root = nullptr;
    UIManager* ui = nullptr;

    void SetUp() override {
        sb::test::withoutAdverts(world);
        sb::ui::UiSystem::of(world).setScreenSize({1280, 720});
        auto input = sb::Resources::load<sb::ObjectTemplate>("InputManager");
        auto interface = sb::Resources::load<sb::ObjectTemplate>("UI");
        ASSERT_TRUE(input && interface);
        manager = sb::instantiate(world, *input)->get<InputManager>();  // plays by touch
        root = sb::instantiate(world, *interface);
        ui = root->get<UIManager>();
        ASSERT_TRUE(ui);
        world.frame(kFrame);
    }
    sb::SceneObject* at(const std::string& path) const { return root->find(path); }
    // Lays out first, because a test may just have opened or closed a menu and the point is used
    // at once as a finger's position. The path must exist, but the control may be hidden: the
    // pause test lifts a finger over one.
    sb::Vec2 centreOf(const std::string& path) {
        sb::ui::UiSystem::of(world).refreshLayout();
        return sb::ui::RectTransform::of(*at(path)).outputBounds().center();
    }
    sb::ui::EventSystem& events() { return *sb::ui::UiSystem::of(world).eventSystem(); }
};

TEST_F(TouchScreenTest, EveryFightingActionTheKeyboardBindsHasItsButtonWithItsIcon) {
    // An action may be bound to more than one key, so each is taken once.
    std::vector<std::string> bound;
    for (const auto& c : manager->keyBoardControls)
        for (const char* a : {"Punch", "Kick", "Jump", "Defend", "Run"})
            if (c->Action == a && std::find(bound.begin(), bound.end(), a) == bound.end()) bound.push_back(a);
    // All five must be bound; with a shorter list the loop below would pass without having looked
    // at every button.
    ASSERT_EQ(bound.size(), 5u);
    std::vector<UIButton*> buttons = at("TouchScreenControls")->getAllInChildren<UIButton>(true);
    for (const std::string& action : bound) {
        SCOPED_TRACE(action);
        // Buttons are matched by the action they send and not by their object's name, so renaming
        // an object does not break this.
        auto it = std::find_if(buttons.begin(), buttons.end(), [&](UIButton* b) { return b->actionDown == action; });
        ASSERT_NE(it, buttons.end());
        UIButton* b = *it;
        // Defend is held and let go; the rest are one press a touch (a release of Run
        // would start the run again, cutting a blow short).
        EXPECT_EQ(b->actionUp, action == "Defend" ? action : "");
        ASSERT_TRUE(b->pressedLook);
        // At rest the pressed look is hidden; the next test sees it come and go.
        EXPECT_FALSE(b->pressedLook->activeSelf());
        sb::SceneObject* icon = b->object().find("Icon");
        ASSERT_TRUE(icon);
        // Compares pointers, so the loader has to give the button and this test the same sprite
        // object. For Punch the path is ui/Icons/IconPunch.
        EXPECT_EQ(icon->get<sb::ui::Image>()->sprite(), sb::Resources::load<sb::ui::Sprite>("ui/Icons/Icon" + action).get());
    }
    auto* stick = at("TouchScreenControls/Stick/Base")->get<UIJoystick>();
    ASSERT_TRUE(stick);
    EXPECT_TRUE(stick->handle);
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

// Finger 1 holds Defend through the whole pause. Hiding the controls has to send the release
// itself, because the finger is lifted only when the button is gone; without it the player would
// go on defending after the pause.
TEST_F(TouchScreenTest, PausingWhileDefendIsHeldLetsGoOfItAndResumingBringsTheControlsBack) {
    inputtest::Listener heard(world, true, false);
    ui->ShowMenu("HUD");
    world.runSeconds(0.5f, kFrame);
    ASSERT_TRUE(at("TouchScreenControls")->activeInHierarchy());
    // The first number names the finger. It stays down while finger 2 taps the pause button, so
    // the two touches must be followed apart.
    events().pointerDown(1, centreOf("TouchScreenControls/Buttons/Defend"));
    EXPECT_TRUE(InputManager::defendKeyDown(world));
    EXPECT_TRUE(at("TouchScreenControls/Buttons/Defend/Pressed")->activeSelf());

    // A second finger on the pause button.
    events().pointerDown(2, centreOf("HUD/PauseButton"));
    events().pointerUp(2, centreOf("HUD/PauseButton"));
    EXPECT_FALSE(at("TouchScreenControls")->activeInHierarchy());
    EXPECT_FALSE(InputManager::defendKeyDown(world));
    // The finger leaves the glass after its button was hidden; the controls must still come back
    // unpressed.
    events().pointerUp(1, centreOf("TouchScreenControls/Buttons/Defend"));

    ui->Resume();
    world.frame(kFrame);
    EXPECT_TRUE(at("TouchScreenControls")->activeInHierarchy());
    EXPECT_FALSE(at("TouchScreenControls/Buttons/Defend/Pressed")->activeSelf());
    // Guards the two indexed reads below. Only the first two events are compared, press before
    // release; later ones are allowed.
    ASSERT_GE(heard.actions.size(), 2u);
    EXPECT_EQ(heard.actions[0].action, "Defend");
    EXPECT_EQ(heard.actions[0].state, BUTTONSTATE::PRESS);
    EXPECT_EQ(heard.actions[1].action, "Defend");
    EXPECT_EQ(heard.actions[1].state, BUTTONSTATE::RELEASE);
}

// The hand object is part of the HUD all along; what switches is its image. Two seconds of play
// without a call must leave it off, and the call made here stands in for the waves.
TEST_F(TouchScreenTest, TheHandOnTheHUDStaysHiddenUntilTheWavesAskForIt) {
    ui->ShowMenu("HUD");
    world.runSeconds(2, kFrame);
    auto* hand = at("HUD/HandPointer")->get<sb::ui::Image>();
    EXPECT_FALSE(hand->enabled());
    NextAreaPointer* pointer = world.findActive<NextAreaPointer>();
    ASSERT_TRUE(pointer);
    pointer->ActivateHandPointer();
    world.runSeconds(1.3f, kFrame);
    EXPECT_TRUE(hand->enabled());
    // An enabled image can still be fully transparent, so the opacity is checked as well.
    EXPECT_GT(hand->color().a, 0.3f);
}

}  // namespace

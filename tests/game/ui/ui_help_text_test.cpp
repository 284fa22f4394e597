// The keyboard help panel: shown a while, slid up off the screen and removed; gone at
// once for any other input.
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/frame/input_manager.h"
#include "game/ui/ui_help_text.h"
#include "game/units/math_utilities.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kHeight = 200;  // of the panel, interface units

// A HUD with the panel and the scene's input manager, playing on one input device.
struct HelpScene {
    sb::World world;
    InputManager* input = nullptr;
    sb::SceneObject* hud = nullptr;
    sb::ObjectRef panel;
    sb::ui::RectTransform* rect = nullptr;
    UIHelpText* help = nullptr;

    explicit HelpScene(INPUTTYPE device = INPUTTYPE::KEYBOARD) {
        input = world.create("InputManager")->add<InputManager>();
        input->inputType = device;  // after awake, which picks the device
        sb::World::BuildScope build(world);
        hud = world.create("HUD");
        sb::SceneObject* p = world.create("HelpPanel", hud);
        panel = p;
        rect = p->add<sb::ui::RectTransform>();
        rect->anchorMin = rect->anchorMax = rect->pivot = {0.5f, 1};
        rect->anchoredPosition = {0, -10};
        rect->sizeDelta = {400, kHeight};
        help = p->add<UIHelpText>();
    }

    float y() const { return rect->anchoredPosition.y; }
};

class HelpTextTest : public testing::Test, protected HelpScene {};

TEST_F(HelpTextTest, StaysSevenSecondsThenSlidesUpByItsHeightInTwoAndIsRemoved) {
    world.runSeconds(6.9f, kFrame);
    EXPECT_FLOAT_EQ(y(), -10);
    world.runSeconds(1.1f, kFrame);  // halfway through the slide
    EXPECT_GT(y(), -10 + 0.3f * kHeight);
    EXPECT_LT(y(), -10 + 0.7f * kHeight);
    // Eased: slow at the start of the slide, fastest in the middle.
    const float mid = y();
    world.runFrames(1, kFrame);
    const float midStep = y() - mid;
    EXPECT_GT(midStep, kHeight * kFrame / 2);  // faster than an even slide
    world.runSeconds(0.95f, kFrame);
    ASSERT_TRUE(panel);
    EXPECT_GT(y(), -10 + 0.95f * kHeight);
    world.runSeconds(0.1f, kFrame);
    EXPECT_FALSE(panel);
}

TEST_F(HelpTextTest, WithoutDestroyOnFinishThePanelStaysAboveTheScreen) {
    help->DestroyOnFinish = false;
    world.runSeconds(9.5f, kFrame);
    ASSERT_TRUE(panel);
    EXPECT_FLOAT_EQ(y(), -10 + kHeight);
}

TEST(HelpText, WithJoypadOrTouchInputItVanishesOnItsFirstFrame) {
    for (INPUTTYPE device : {INPUTTYPE::JOYPAD, INPUTTYPE::TOUCHSCREEN}) {
        SCOPED_TRACE(int(device));
        HelpScene scene(device);
        scene.world.frame(kFrame);
        EXPECT_FALSE(scene.panel);
    }
}

TEST_F(HelpTextTest, ASwitchToTheJoypadLaterRemovesItThen) {
    world.runSeconds(3.0f, kFrame);
    ASSERT_TRUE(panel);
    input->inputType = INPUTTYPE::JOYPAD;
    world.runFrames(2, kFrame);
    EXPECT_FALSE(panel);
}

// Hiding the HUD (the pause screen) stops the panel's routine with it.
TEST_F(HelpTextTest, HidingTheHUDMidSlideShowsThePanelAgainAndItStillGoes) {
    world.runSeconds(8.0f, kFrame);
    ASSERT_GT(y(), -10);
    hud->setActive(false);
    world.runSeconds(5.0f, kFrame);
    hud->setActive(true);
    EXPECT_FLOAT_EQ(y(), -10);
    world.runSeconds(6.9f, kFrame);
    ASSERT_TRUE(panel);
    EXPECT_FLOAT_EQ(y(), -10);
    world.runSeconds(2.2f, kFrame);
    EXPECT_FALSE(panel);
}

// A player who rebound Punch and Run sees their keys on the caps, a word on a wide cap.
TEST(HelpText, TheCapsNameTheKeysThePlayerBound) {
    HelpScene scene;
    auto bind = [&](const char* action, sb::Key key) {
        auto c = std::make_shared<InputControl>();
        c->Action = action;
        c->key = key;
        scene.input->keyBoardControls.push_back(c);
    };
    bind("Punch", sb::Key::U);
    bind("Run", sb::Key::RightShift);
    auto cap = [&](const char* action, const char* drawn, float width) {
        sb::World::BuildScope build(scene.world);
        sb::SceneObject* row = scene.world.create(action, scene.world.create("Keys", scene.panel.get()));
        sb::SceneObject* key = scene.world.create("Key", row);
        key->add<sb::ui::RectTransform>()->sizeDelta = {width, 36};
        auto* text = scene.world.create("Label", key)->add<sb::ui::Text>();
        text->setText(drawn);
        return key;
    };
    sb::SceneObject* punch = cap("Punch", "J", 36);
    sb::SceneObject* run = cap("Run", "Shift", 92);
    scene.world.frame(kFrame);
    EXPECT_EQ(punch->find("Label")->get<sb::ui::Text>()->text(), "U");
    EXPECT_FLOAT_EQ(sb::ui::RectTransform::of(*punch).sizeDelta.x, 36);
    EXPECT_EQ(run->find("Label")->get<sb::ui::Text>()->text(), "Right Shift");
    EXPECT_FLOAT_EQ(sb::ui::RectTransform::of(*run).sizeDelta.x, 92);
}

}  // namespace

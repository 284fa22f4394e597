// The shipped controls panel in the main menu: a row waits for its new key, which
// rebinds without also acting, and the keys work again once it is let go.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/preferences.h"
#include "game/frame/input_manager.h"
#include "game/ui/controls_panel.h"
#include "support/menu_world.h"
#include "tests/game/frame/input_test_support.h"

namespace {

using sb::Key;

class ControlsPanelScene : public sb::test::MenuWorld {
protected:
    sb::test::TempFolder prefs;
    void SetUp() override {
        MenuWorld::SetUp();
        // Bindings are saved through the one shared Preferences, so it is pointed at this test's
        // own folder before any key is changed.
        sb::Preferences::get().open(prefs.str());
    }
    void TearDown() override {
        // Moves Preferences off the folder while that still exists; the prefs member is destroyed
        // after TearDown.
        sb::Preferences::get().open({});
        MenuWorld::TearDown();
    }
    static Key keyOf(const InputControls& list, const std::string& action) {
        for (const auto& c : list)
            if (c->Action == action) return c->key;
        // No control has that action; None differs from the keys expected below, so a missing
        // action fails the comparison.
        return Key::None;
    }
};

TEST_F(ControlsPanelScene, TheKeyPressedForARowRebindsItAndDoesNothingElse) {
    bringUp("00_MainMenu");
    inputtest::Feed& feed = inputtest::attachFeed(world);
    InputManager* manager = world.findActive<InputManager>();
    ASSERT_TRUE(manager);
    manager->inputType = INPUTTYPE::KEYBOARD;
    tap("MainMenu/Panel/Column/Settings");
    tap("MainMenu/SettingsPanel/Panel/Controls");
    const std::string panel = "MainMenu/SettingsPanel/ControlsPanel";
    ASSERT_TRUE(at(panel));
    tap(panel + "/Page/Panel/Rows/Keyboard/Row0");  // Punch, the first row
    ASSERT_TRUE(at(panel)->get<ControlsPanel>()->capturing());

    // Listens from here on, so the taps that opened the panel are not counted.
    inputtest::Listener heard(world);
    feed.down(Key::K);
    world.frame(kFrame);
    feed.up(Key::K);
    world.runFrames(2, kFrame);
    // The message's front() is evaluated only when the check fails, that is, when the list has an
    // entry.
    EXPECT_TRUE(heard.actions.empty()) << "K went to the panel, not to Kick: " << heard.actions.front().action;
    EXPECT_EQ(keyOf(manager->keyBoardControls, "Punch"), Key::K);
    // K was Kick's key, so the two rows swap: Punch takes K and Kick gets Punch's old J, which
    // leaves neither without a key.
    EXPECT_EQ(keyOf(manager->keyBoardControls, "Kick"), Key::J);
    // The chosen key is part of the preference's name, so hasKey checks the value as well.
    EXPECT_TRUE(sb::Preferences::get().hasKey("Binding.Keyboard.Punch=K"));
    EXPECT_TRUE(sb::Preferences::get().hasKey("Binding.Keyboard.Kick=J"));

    feed.tap(Key::Escape);  // Cancel, heard again: the panel's Back
    world.runFrames(3, kFrame);
    EXPECT_EQ(at(panel), nullptr);
    EXPECT_TRUE(at("MainMenu/SettingsPanel")) << "one back press closes one panel";
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

}  // namespace

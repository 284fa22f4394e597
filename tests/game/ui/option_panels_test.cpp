// The game and accessibility pages of the shipped settings panel, driven by touch as a
// player would: each opens over the settings panel, steps and stores its options, and
// its Back returns to the settings panel.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/preferences.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/frame/player_options.h"
#include "support/menu_world.h"

namespace {

class OptionPanels : public sb::test::MenuWorld {
protected:
    void SetUp() override {
        MenuWorld::SetUp();
        clear();
    }
    void TearDown() override {
        clear();
        MenuWorld::TearDown();
    }
    static void clear() {
        for (const PlayerOptions::Choice& c : PlayerOptions::choices()) sb::Preferences::get().deleteKey(c.key);
    }
    std::string value(const std::string& row) { return at(row + "/Value")->get<sb::ui::Text>()->text(); }
};

TEST_F(OptionPanels, EachPageStepsAndStoresItsOptionsAndBackReturnsToTheSettings) {
    bringUp("00_MainMenu");
    tap("MainMenu/Panel/Column/Settings");
    tap("MainMenu/SettingsPanel/Panel/Game");
    EXPECT_EQ(at("MainMenu/SettingsPanel/Panel"), nullptr);  // hidden under the page
    const std::string game = "MainMenu/SettingsPanel/GameOptions/Panel/";
    EXPECT_EQ(value(game + "Difficulty"), "Normal");
    tap(game + "Difficulty/Next");
    EXPECT_EQ(value(game + "Difficulty"), "Hard");
    tap(game + "Difficulty/Next");
    EXPECT_EQ(value(game + "Difficulty"), "Easy");
    tap(game + "HitStop/Previous");
    EXPECT_EQ(value(game + "HitStop"), "On");
    EXPECT_EQ(sb::Preferences::get().getInt("Difficulty", -1), int(Difficulty::Easy));
    EXPECT_EQ(sb::Preferences::get().getInt("HitStop", -1), 1);
    tap(game + "Close");
    EXPECT_EQ(at("MainMenu/SettingsPanel/GameOptions"), nullptr);
    ASSERT_TRUE(at("MainMenu/SettingsPanel/Panel"));

    tap("MainMenu/SettingsPanel/Panel/Accessibility");
    const std::string access = "MainMenu/SettingsPanel/Accessibility/Panel/";
    tap(access + "TextScale/Next");
    EXPECT_EQ(value(access + "TextScale"), "125%");
    EXPECT_FLOAT_EQ(sb::ui::UiSystem::of(world).textScale(), 1.25f);  // at once
    tap(access + "ScreenShake/Next");
    EXPECT_EQ(value(access + "ScreenShake"), "Off");
    EXPECT_FALSE(PlayerOptions::of(world).screenShake);
    tap(access + "Close");
    ASSERT_TRUE(at("MainMenu/SettingsPanel/Panel"));
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();

    // The next start reads them back.
    sb::World next;
    EXPECT_EQ(PlayerOptions::of(next).difficulty, Difficulty::Easy);
    EXPECT_EQ(PlayerOptions::of(next).textScale, 125);
    EXPECT_FALSE(PlayerOptions::of(next).screenShake);
}

}  // namespace

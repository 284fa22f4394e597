// The shipped main menu, brought up as the game brings it up and driven through its
// buttons as a player would.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/core/scene_manager.h"
#include "game/ui/ui_manager.h"
#include "support/menu_world.h"

namespace {

// The manager is looked up on every call instead of being kept, so after a scene change the tests
// ask the one active in the new scene and not a pointer from the old one.
class MainMenuScene : public sb::test::MenuWorld {
protected:
    UIManager* ui() const { return world.findActive<UIManager>(); }
};

TEST_F(MainMenuScene, BringsTheInterfaceWithEveryKeptScreenHiddenAndItsButtonsReachTheHandlers) {
    bringUp("00_MainMenu");
    ASSERT_TRUE(ui());
    // The kept screens belong to play, such as the pause menu; in the main menu none of them may
    // be showing.
    for (const auto& screen : ui()->UIMenus) EXPECT_FALSE(screen->UI_Gameobject->activeSelf()) << screen->UI_Name;

    tap("MainMenu/Panel/Column/Quit");
    ASSERT_TRUE(ui()->quitPanel->activeSelf());
    tap("UI/QuitPanel/Panel/Row/No");
    EXPECT_FALSE(ui()->quitPanel->activeSelf());

    tap("MainMenu/Panel/Column/Rate");
    // The Rate button must have opened exactly one address, and it must carry an id parameter,
    // without which the store page would name no app.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("id="), std::string::npos) << opened[0];
    // Nothing cached and no descriptor address shipped: nothing to promote, no button.
    EXPECT_EQ(at("MainMenu/Panel/Column/MoreGames"), nullptr);

    tap("MainMenu/Panel/Column/Settings");
    ASSERT_TRUE(at("MainMenu/SettingsPanel"));
    tap("MainMenu/SettingsPanel/Panel/Close");
    EXPECT_EQ(at("MainMenu/SettingsPanel"), nullptr);  // hidden again
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

TEST_F(MainMenuScene, PlayLeadsToTheLevelsAndCharactersToTheFightersThroughAFadedLoad) {
    const std::pair<const char*, const char*> cases[] = {{"Play", "03_LevelSelection"},
                                                         {"Characters", "02_CharacterSelection"}};
    for (auto [button, scene] : cases) {
        SCOPED_TRACE(button);
        // The first case ends in another scene, so the menu is brought up again before its next
        // button can be tapped.
        bringUp("00_MainMenu");
        const std::string path = std::string("MainMenu/Panel/Column/") + button;
        tap(path);
        world.runSeconds(0.8f, kFrame);
        EXPECT_EQ(sb::SceneManager::of(world).activeSceneName(), "00_MainMenu");  // the view darkens first
        // Adds up to 1.2 s after the tap. The scene must still be the menu at 0.8 s and the target
        // by now, so the change falls between the two checks.
        world.runSeconds(0.4f, kFrame);
        EXPECT_EQ(sb::SceneManager::of(world).activeSceneName(), scene);
    }
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

TEST_F(MainMenuScene, HomeFromThePausedGameHidesThePauseMenuAndRunsAtNormalSpeed) {
    bringUp("01_Game");
    ASSERT_TRUE(ui());
    ui()->Pause();
    tap("UI/Pause/Panel/Column/Home");
    // The pause had stopped game time when Home was tapped, so a load that waited on game time
    // without first restoring the speed would not finish within this second.
    world.runSeconds(1.0f, kFrame);
    EXPECT_EQ(sb::SceneManager::of(world).activeSceneName(), "00_MainMenu");
    EXPECT_GT(world.time().timeScale, 0.0f);
    for (const auto& screen : ui()->UIMenus) EXPECT_FALSE(screen->UI_Gameobject->activeSelf()) << screen->UI_Name;
    // A hidden object is reported as null here, so this shows that the menu's own buttons are up
    // and not just that the scene was loaded.
    EXPECT_NE(at("MainMenu/Panel/Column/Play"), nullptr);
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

}  // namespace

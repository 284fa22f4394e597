// The shipped main menu, brought up as the game brings it up and driven through its
// buttons as a player would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/io/data_folder.h"
#include "engine/online/app_services.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/ui/ui_manager.h"
#include "support/temp_folder.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class MainMenuScene : public testing::Test {
protected:
    sb::LogCapture log;
    sb::World world;
    std::vector<std::string> opened;
    sb::test::TempFolder data;  // no promotion cache of the machine's own runs

    void SetUp() override {
        sb::setDataFolder(data.str());
        sb::ui::UiSystem::of(world).setScreenSize({1280, 720});
        auto& app = world.setService(std::make_unique<sb::AppServices>(world));
        app.setLauncher([this](const std::vector<std::string>& argv, std::string&) {
            opened.push_back(argv.back());
            return true;
        });
    }

    void TearDown() override { sb::setDataFolder({}); }

    void bringUp(const char* scene) {
        ASSERT_TRUE(sb::SceneManager::of(world).loadSceneNow(scene));
        world.runSeconds(1.0f, kFrame);
    }
    UIManager* ui() const { return world.findActive<UIManager>(); }
    sb::SceneObject* at(const std::string& path) const { return world.find(path); }

    void tap(const std::string& path) {
        SCOPED_TRACE(path);
        sb::SceneObject* button = at(path);
        ASSERT_TRUE(button);
        auto& interface = sb::ui::UiSystem::of(world);
        interface.refreshLayout();
        sb::ui::EventSystem* events = interface.eventSystem();
        ASSERT_TRUE(events);
        sb::Vec2 p = sb::ui::RectTransform::of(*button).outputBounds().center();
        events->pointerDown(1, p);
        events->pointerUp(1, p);
        world.frame(kFrame);
    }
};

TEST_F(MainMenuScene, BringsTheInterfaceWithEveryKeptScreenHiddenAndItsButtonsReachTheHandlers) {
    bringUp("00_MainMenu");
    ASSERT_TRUE(ui());
    for (const auto& screen : ui()->UIMenus) EXPECT_FALSE(screen->UI_Gameobject->activeSelf()) << screen->UI_Name;

    tap("MainMenu/Panel/Column/Quit");
    ASSERT_TRUE(ui()->quitPanel->activeSelf());
    tap("UI/QuitPanel/Panel/Row/No");
    EXPECT_FALSE(ui()->quitPanel->activeSelf());

    tap("MainMenu/Panel/Column/Rate");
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
        bringUp("00_MainMenu");
        const std::string path = std::string("MainMenu/Panel/Column/") + button;
        tap(path);
        world.runSeconds(0.8f, kFrame);
        EXPECT_EQ(sb::SceneManager::of(world).activeSceneName(), "00_MainMenu");  // the view darkens first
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
    world.runSeconds(1.0f, kFrame);
    EXPECT_EQ(sb::SceneManager::of(world).activeSceneName(), "00_MainMenu");
    EXPECT_GT(world.time().timeScale, 0.0f);
    for (const auto& screen : ui()->UIMenus) EXPECT_FALSE(screen->UI_Gameobject->activeSelf()) << screen->UI_Name;
    EXPECT_NE(at("MainMenu/Panel/Column/Play"), nullptr);
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

}  // namespace

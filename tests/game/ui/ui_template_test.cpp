// The interface the level bootstrap creates from the resource folder, driven through
// its buttons as a player would.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/asset_loaders.h"
#include "engine/core/content_fixture.h"
#include "engine/core/log.h"
#include "engine/core/object_template.h"
#include "engine/core/preferences.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/online/app_services.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/frame/global_game_settings.h"
#include "game/ui/hud_manager.h"
#include "game/ui/ui_hud_health_bar.h"
#include "game/ui/ui_manager.h"
#include "support/tap.h"
#include "support/without_adverts.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A file that cannot be opened gives an empty string and no error here; SetUp turns that into a
// failure for UI.json.
std::string readContent(const std::string& rel) {
    std::ifstream in(sb::contentDir() + "/" + rel);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The real interface template and its pictures next to settings and scenes of our own.
struct InterfaceContent : sbtest::TempContent {
    // The interface text and the path of the shipped content come in as arguments because both
    // must be read before this folder takes the place of the shipped one. The fixture declares
    // them ahead of its content member for that reason: members are initialised in the order of
    // declaration.
    InterfaceContent(const std::string& ui, const std::string& shipped) {
        std::filesystem::copy(shipped + "/ui", file("ui"), std::filesystem::copy_options::recursive);
        std::filesystem::copy(shipped + "/Menus", file("Menus"), std::filesystem::copy_options::recursive);
        std::filesystem::copy(shipped + "/ads", file("ads"), std::filesystem::copy_options::recursive);
        std::filesystem::copy(shipped + "/platform", file("platform"), std::filesystem::copy_options::recursive);
        std::filesystem::copy(shipped + "/Subtitles.json", file("Subtitles.json"));
        write("UI.json", ui);
        // A scale of 0.8 differs from the usual 1, so the tests can tell that resuming takes the
        // value from these settings.
        write("GameSettings.json", R"({"type": "GameSettings", "fields": {"timeScale": 0.8}})");
        // The two scenes are the ones the buttons lead to: Home goes to the first, Restart and
        // Next to the second.
        write("build.json", R"({"scenes": ["Scenes/00_MainMenu", "Scenes/01_Game"]})");
        write("Scenes/00_MainMenu.json", R"({"type": "scene", "objects": [{"name": "Menu"}]})");
        write("Scenes/01_Game.json", R"({"type": "scene", "objects": [{"name": "Level"}]})");
    }
};

class UITemplateTest : public testing::Test {
protected:
    std::string shipped = sb::contentDir();
    std::string uiJson = readContent("UI.json");
    InterfaceContent content{uiJson, shipped};
    sb::World world;
    sb::LogCapture log;
    sb::SceneObject* root = nullptr;
    UIManager* ui = nullptr;

    // The order matters: the screen gets its size before the interface is made from the template,
    // and one frame runs afterwards so that its components have started when a test begins.
    void SetUp() override {
        ASSERT_FALSE(uiJson.empty()) << "content/UI.json is missing";
        sb::test::withoutAdverts(world);
        sb::ui::UiSystem::of(world).setScreenSize({1280, 720});
        auto original = sb::Resources::load<sb::ObjectTemplate>("UI");
        ASSERT_TRUE(original);
        root = sb::instantiate(world, *original);
        ui = root->get<UIManager>();
        ASSERT_TRUE(ui);
        world.frame(kFrame);
    }
    // The won-level screen records progress in the run's preference store.
    void TearDown() override { sb::Preferences::get().deleteKey("LevelsUnlocked"); }

    sb::SceneObject* at(const std::string& path) const { return root->find(path); }
    // A path that leads nowhere counts as not visible, so an expectation of false also passes when
    // the object is absent. Where its presence matters, test it on its own.
    bool visible(const std::string& path) const {
        sb::SceneObject* o = at(path);
        return o && o->activeInHierarchy();
    }
    // Reads each screen's own switch, not that of its parents, and gives the names in the order of
    // UIMenus. A screen without an object is skipped.
    std::vector<std::string> shownScreens() const {
        std::vector<std::string> out;
        for (const auto& s : ui->UIMenus)
            if (s->UI_Gameobject && s->UI_Gameobject->activeSelf()) out.push_back(s->UI_Name);
        return out;
    }

    // A finger on the middle of a button, through the interface's event system.
    void tap(const std::string& path) {
        // The trace adds the button's path to a failure. An ASSERT in here leaves only this
        // helper, so the calling test still runs on after a missing or hidden button.
        SCOPED_TRACE(path);
        sb::SceneObject* button = at(path);
        ASSERT_TRUE(button);
        ASSERT_TRUE(button->activeInHierarchy());
        sb::test::tapOn(world, *button);
    }
};

using Names = std::vector<std::string>;

TEST_F(UITemplateTest, LoadsCleanlyWithEveryScreenTheGameShowsAndAllOfThemHidden) {
    // The log has been recording since before SetUp made the interface, so complaints from loading
    // count too. The message after << is evaluated only on failure, which is why front() is not
    // called on an empty list.
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
    EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
    Names names;
    for (const auto& s : ui->UIMenus) {
        ASSERT_TRUE(s);
        EXPECT_TRUE(s->UI_Gameobject) << s->UI_Name;
        names.push_back(s->UI_Name);
    }
    for (const char* wanted : {"HUD", "Pause", "GameOver", "LevelComplete", "TouchScreenControls"})
        EXPECT_NE(std::find(names.begin(), names.end(), wanted), names.end()) << wanted;
    EXPECT_TRUE(shownScreens().empty());
    EXPECT_FALSE(visible("QuitPanel"));
    ASSERT_TRUE(ui->adsCallerEnd);
    EXPECT_FALSE(ui->adsCallerEnd->activeSelf());
    ASSERT_TRUE(ui->UI_fader);
    // The search passes over inactive objects, so the fader's own object must stay active even
    // while no screen is shown.
    EXPECT_EQ(world.findActive<UIFader>(), ui->UI_fader.get());  // the scene loader finds it so
    ASSERT_TRUE(ui->coinsTextComplete && ui->coinsTextFail && ui->quitPanel);
}

TEST_F(UITemplateTest, PauseButtonAndPauseMenuDriveTimeScreensAndScenes) {
    ui->ShowMenu("HUD");
    world.runSeconds(1.0f);
    tap("HUD/PauseButton");
    // Pausing stops game time altogether, and the Pause screen takes the place of the HUD instead
    // of lying over it.
    EXPECT_EQ(world.time().timeScale, 0.0f);
    EXPECT_EQ(shownScreens(), Names{"Pause"});

    tap("Pause/Panel/Column/Resume");
    EXPECT_FLOAT_EQ(world.time().timeScale, 0.8f);
    EXPECT_EQ(shownScreens(), Names{"HUD"});

    tap("HUD/PauseButton");
    tap("Pause/Panel/Column/Restart");
    // The tap only asks for the scene; the load happens in the next frame, so a frame must run
    // before the active scene is read.
    world.frame(kFrame);
    EXPECT_EQ(sb::SceneManager::of(world).activeSceneName(), "01_Game");
    EXPECT_EQ(shownScreens(), Names{"Pause"});  // the interface and its screen survive the load

    tap("Pause/Panel/Column/Home");
    // Home puts the time scale back at once, ahead of the load, so the menu scene does not start
    // with time stopped.
    EXPECT_FLOAT_EQ(world.time().timeScale, 0.8f);
    world.frame(kFrame);
    EXPECT_EQ(sb::SceneManager::of(world).activeSceneName(), "00_MainMenu");
    // This object was off after loading, so going Home is what switched it on.
    EXPECT_TRUE(ui->adsCallerEnd->activeSelf());
    EXPECT_FALSE(root->isDestroyed());
}

TEST_F(UITemplateTest, QuitAsksFirstAndEndsOnlyOnYes) {
    // The service goes into the world before any button is tapped, so that the quit request ends
    // up in an object the test can read.
    auto& app = world.setService(std::make_unique<sb::AppServices>(world));
    ui->Pause();
    tap("Pause/Panel/Column/Quit");
    ASSERT_TRUE(visible("QuitPanel"));
    tap("QuitPanel/Panel/Row/No");
    EXPECT_FALSE(visible("QuitPanel"));
    EXPECT_FALSE(app.quitRequested());
    // No has closed the panel, so Quit must open it once more: tap requires the Yes button to be
    // active in the hierarchy.
    tap("Pause/Panel/Column/Quit");
    tap("QuitPanel/Panel/Row/Yes");
    EXPECT_TRUE(app.quitRequested());
}

TEST_F(UITemplateTest, EndScreenButtonsGoOnToTheNextLevelOrBack) {
    // Starting at level 3 makes the step visible: Next must leave 4 here. The scene loaded is the
    // common 01_Game, so the level number alone tells which level is played.
    GlobalGameSettings::of(world).currentLevelId = 3;
    ui->DisableAllScreens();
    ui->ShowMenu("LevelComplete");
    world.runSeconds(1.0f);
    tap("LevelComplete/Panel/Column/Next");
    world.frame(kFrame);
    EXPECT_EQ(GlobalGameSettings::of(world).currentLevelId, 4);
    EXPECT_EQ(sb::SceneManager::of(world).activeSceneName(), "01_Game");

    // The same interface object is still in use after the load, so the second end screen can be
    // shown without making it again.
    ui->ShowMenu("GameOver");
    world.runSeconds(1.0f);
    tap("GameOver/Panel/Column/Home");
    world.frame(kFrame);
    EXPECT_EQ(sb::SceneManager::of(world).activeSceneName(), "00_MainMenu");
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

TEST_F(UITemplateTest, EndScreensCountTheStoredCoinsUpAndOnlyTheWonLevelUnlocksTheNext) {
    // The preference store outlives the world of a single test. Coins is therefore deleted at the
    // end of this test and LevelsUnlocked in TearDown, or later tests would start with these
    // values.
    auto& prefs = sb::Preferences::get();
    EXPECT_FALSE(prefs.hasKey("LevelsUnlocked"));  // the end screens start hidden: making the interface records nothing
    prefs.setInt("Coins", 1000);
    prefs.setInt("LevelsUnlocked", 2);
    // The level played equals the number unlocked, so winning it must raise LevelsUnlocked from 2
    // to 3, while losing it must leave 2.
    GlobalGameSettings::of(world).currentLevelId = 2;
    // Each 0.02 s step waits for whole frames: at 60 frames and time scale 0.8 the count
    // takes about 1.7 s.
    ui->ShowMenu("GameOver");
    world.runSeconds(2.5f);
    EXPECT_EQ(at("GameOver/Panel/Column/Coins")->get<sb::ui::Text>()->text(), "Total Coins: 1000");
    EXPECT_EQ(prefs.getInt("LevelsUnlocked"), 2);  // a defeat records nothing

    ui->ShowMenu("LevelComplete");
    // Half a second is well short of the 1.7 s the count needs, so the text must still differ from
    // the total. The 2 s that follow bring it to 2.5 s, enough to finish.
    world.runSeconds(0.5f);
    EXPECT_NE(at("LevelComplete/Panel/Column/Coins")->get<sb::ui::Text>()->text(), "Total Coins: 1000");  // still counting
    world.runSeconds(2.0f);
    EXPECT_EQ(at("LevelComplete/Panel/Column/Coins")->get<sb::ui::Text>()->text(), "Total Coins: 1000");
    EXPECT_EQ(prefs.getInt("LevelsUnlocked"), 3);
    prefs.deleteKey("Coins");
}

TEST_F(UITemplateTest, EveryScreenFitsWideAndSquarishWindowsAndItsButtonsAndCaptionsHold) {
    // The shapes run from 1024x768, at 1.33 to 1, through 1280x720, at 1.78 to 1, to 2560x1080, at
    // 2.37 to 1, so a layout tied to one shape shows up at the others.
    for (sb::Vec2 screen : {sb::Vec2{1280, 720}, sb::Vec2{2560, 1080}, sb::Vec2{1024, 768}}) {
        sb::ui::UiSystem::of(world).setScreenSize(screen);
        for (const auto& s : ui->UIMenus) {
            SCOPED_TRACE(s->UI_Name + " at " + std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
            ui->ShowMenu(s->UI_Name, true, false);
            // The quit panel is opened along with each screen, so it is measured at each size as
            // well.
            ui->OnClickQuit();
            world.frame(kFrame);  // buttons check their click targets when they start
            // Bounds are read straight after this, so the layout must be brought up to date for
            // the new screen size first.
            sb::ui::UiSystem::of(world).refreshLayout();
            std::vector<sb::ui::Graphic*> graphics = s->UI_Gameobject->getAllInChildren<sb::ui::Graphic>();
            // The quit panel hangs beside the screens under the root, not inside them, so its
            // graphics have to be added to the list separately.
            for (auto* g : ui->quitPanel->getAllInChildren<sb::ui::Graphic>()) graphics.push_back(g);
            for (auto* graphic : graphics) {
                sb::ui::Rect b = graphic->rectTransform().outputBounds();
                std::string where = graphic->object().path();
                // Half a unit of slack allows for rounding: on a screen 1280 wide, a right edge at
                // 1280.5 still passes.
                EXPECT_GE(b.x, -0.5f) << where;
                EXPECT_GE(b.y, -0.5f) << where;
                EXPECT_LE(b.x + b.width, screen.x + 0.5f) << where;
                EXPECT_LE(b.y + b.height, screen.y + 0.5f) << where;
                if (auto* label = dynamic_cast<sb::ui::Text*>(graphic)) {
                    // A caption can lie within the screen and still be too long for its own box,
                    // so the size its text asks for is compared with the rectangle it has.
                    EXPECT_LE(label->preferredWidth(), label->rectTransform().width()) << where;
                    EXPECT_LE(label->preferredHeight(), label->rectTransform().height()) << where;
                }
            }
        }
    }
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

TEST_F(UITemplateTest, TheHUDWiresItsPartsAndStartsWithOnlyTheBarsAndTheHelpShowing) {
    ui->ShowMenu("HUD", true, false);
    world.runFrames(3, kFrame);
    HUDManager* hud = HUDManager::instance(world);
    ASSERT_TRUE(hud);
    // The instance found through the world must sit on this interface's own HUD object, not on
    // some other one.
    EXPECT_EQ(&hud->object(), at("HUD"));
    ASSERT_TRUE(hud->knockDownText && hud->defeatedText && hud->hitText && hud->coinsTextGame);
    EXPECT_FALSE(hud->knockDownText->activeSelf());
    EXPECT_FALSE(hud->defeatedText->activeSelf());
    EXPECT_FALSE(hud->hitText->object().activeSelf());
    EXPECT_EQ(hud->coinsTextGame->text(), "0");

    auto* player = at("HUD/PlayerBar")->get<UIHUDHealthBar>();
    auto* enemy = at("HUD/EnemyBar")->get<UIHUDHealthBar>();
    ASSERT_TRUE(player && enemy);
    EXPECT_TRUE(player->isPlayer);
    EXPECT_FALSE(enemy->isPlayer);
    ASSERT_TRUE(player->HpSlider && player->nameField && player->playerPortrait && player->watchVideoPanel);
    ASSERT_TRUE(enemy->HpSlider && enemy->nameField);
    EXPECT_TRUE(player->HpSlider->object().activeInHierarchy());
    // The enemy's slider starts hidden while the component on its bar can still be reached, since
    // looking up by path also finds inactive objects.
    EXPECT_FALSE(enemy->HpSlider->object().activeInHierarchy());
    EXPECT_FALSE(player->watchVideoPanel->activeSelf());
    EXPECT_TRUE(visible("HUD/HelpPanel"));
    // A null result means the counter does not exist at all, which says more than a hidden one
    // would.
    EXPECT_FALSE(at("HUD/FPSCounter"));  // these settings do not ask for it
    EXPECT_TRUE(visible("HUD/PauseButton"));
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

// The caps of the help panel against the keyboard bindings of the input manager.
TEST_F(UITemplateTest, TheHelpPanelListsTheKeysTheInputManagerBindsForEachAction) {
    // Holds just the caps whose label is not itself the name of a key. "Arrows" stands for four
    // keys, for example, while a label not found here is taken as the key name.
    const std::map<std::string, std::vector<std::string>> keysOfCap = {
        {"W A S D", {"W", "A", "S", "D"}}, {"Arrows", {"UpArrow", "DownArrow", "LeftArrow", "RightArrow"}},
        {"Shift", {"LeftShift"}},           {"Esc", {"Escape"}}};
    // The panel has one row, "Move", for four separate actions. A key in that row passes when it
    // is bound to at least one of them.
    const std::set<std::string> movement = {"Left", "Right", "Up", "Down"};
    // One key may play several actions, so each key maps to a set.
    std::map<std::string, std::set<std::string>> actionsOfKey;
    std::ifstream bindings(shipped + "/InputManager.json");
    const auto input = nlohmann::json::parse(bindings);
    // The controls are read from the first component of the root object, so the input manager has
    // to stay in that place in the file. The file comes from the shipped folder, as the test's own
    // content has no copy of it.
    for (const auto& c : input["root"]["components"][0]["fields"]["keyBoardControls"])
        actionsOfKey[c["key"].get<std::string>()].insert(c["Action"].get<std::string>());

    std::set<std::string> listed;
    sb::SceneObject* keys = at("HUD/HelpPanel/Plate/Keys");
    ASSERT_TRUE(keys);
    for (size_t i = 0; i < keys->childCount(); ++i) {
        sb::SceneObject* row = keys->child(i);
        const std::string shown = row->name();  // the action as the panel names it
        SCOPED_TRACE(shown);
        // The row's name serves as the action below, so it must agree with the caption the player
        // reads.
        ASSERT_EQ(row->find("Action")->get<sb::ui::Text>()->text(), shown);
        const std::set<std::string> actions = shown == "Move" ? movement : std::set<std::string>{shown};
        sb::SceneObject* cap = row->find("Key");
        ASSERT_TRUE(cap);
        const std::string label = cap->find("Label")->get<sb::ui::Text>()->text();
        auto named = keysOfCap.find(label);
        const std::vector<std::string> bound = named == keysOfCap.end() ? std::vector<std::string>{label} : named->second;
        for (const std::string& key : bound) {
            bool bindsOne = false;
            // An unbound key gets an empty set from the map here, so bindsOne stays false and the
            // expectation below fails with the key's name.
            for (const std::string& a : actionsOfKey[key]) bindsOne |= actions.count(a) > 0;
            EXPECT_TRUE(bindsOne) << label << ": " << key << " is not bound to " << shown;
            // Each action of the key is counted as listed, including those beyond this row. The
            // set feeds the opposite check at the end: the rows were compared with the bindings,
            // then the bindings are compared with the rows.
            for (const std::string& a : actionsOfKey[key]) listed.insert(a);
        }
    }
    // Every action the keyboard plays, the menus' Submit and Cancel aside.
    for (const auto& [key, actions] : actionsOfKey)
        for (const std::string& a : actions)
            if (a != "Submit" && a != "Cancel") {
                // This catches an action added to the bindings without a row in the panel.
                EXPECT_TRUE(listed.count(a)) << a << " (" << key << ") is not listed";
            }
}

}  // namespace

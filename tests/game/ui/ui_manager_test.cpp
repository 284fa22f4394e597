/*
 * Exercises the menu manager against a small hand-built UI and temporary content on disk, covering
 * which panels are visible, the time scale, scene changes, store pages, coin labels and the health
 * reward. The fixture writes the content first, then builds the world and registers the screens,
 * and the tests call the manager's handlers and read the results from panels, preferences and
 * services. Scene loads asked for by a handler take effect in a later frame, so those tests step
 * the world before checking. Tests that need different content change the files and build a second
 * world.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/content_fixture.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/online/app_services.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/frame/global_game_settings.h"
#include "game/frame/input_manager.h"
#include "game/ui/ui_manager.h"
#include "game/units/health_system.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Notes the time scale it finds when its scene comes up.
struct TimeScaleProbe : sb::Component {
    // Shared by all probes so the values outlive the scene and the component that noted them. Each
    // probe adds one entry on waking, so the list also shows how many scenes came up, and the
    // fixture empties it before each test.
    static inline std::vector<float> seen;
    template <class Visit> void fields(Visit&) {}
    void awake() override { seen.push_back(time().timeScale); }
};
// Only the registration matters, not the variable. The name must match the component type written
// in the scene files below, or the probe would not be created when a scene loads.
[[maybe_unused]] const auto probeType = sb::registerComponent<TimeScaleProbe>("UIManagerTestTimeScaleProbe");

// Settings with a time scale other than 1, and the two scenes the handlers load.
struct MenuContent : sbtest::TempContent {
    MenuContent() {
        write("GameSettings.json", R"({"type": "GameSettings", "fields": {"timeScale": 0.75}})");
        write("build.json", R"({"scenes": ["Scenes/00_MainMenu", "Scenes/01_Game"]})");
        // Both scenes have the same content, a lone probe object; only their file names tell them
        // apart.
        const char* scene = R"({"type": "scene", "objects": [{"name": "Probe", "components": [
            {"type": "UIManagerTestTimeScaleProbe"}]}]})";
        write("Scenes/00_MainMenu.json", scene);
        write("Scenes/01_Game.json", scene);
    }
};

class UIManagerTest : public testing::Test {
protected:
    // Made before the world, whose scene manager reads the build list.
    MenuContent content;
    sb::World world;
    sb::LogCapture log;
    UIManager* ui = nullptr;
    sb::SceneObject *hud = nullptr, *pause = nullptr, *touch = nullptr, *overA = nullptr, *overB = nullptr;
    sb::SceneObject *quitPanel = nullptr, *adsCaller = nullptr;
    UIFader* fader = nullptr;

    void SetUp() override {
        TimeScaleProbe::seen.clear();
        // While the scope is open the components do not wake, so the manager finds its fader and
        // screens already assigned when it starts. Without it the manager would start with an
        // empty screen list and leave the panels visible.
        sb::World::BuildScope build(world);
        sb::SceneObject* root = world.create("UI");
        ui = root->add<UIManager>();
        hud = world.create("HUD", root);
        pause = world.create("Pause", root);
        touch = world.create("Touch", root);
        overA = world.create("OverA", root);
        overB = world.create("OverB", root);
        quitPanel = world.create("QuitPanel", root);
        // The quit panel and the ads caller are not in the screen list, so hiding all screens does
        // not touch them and they have to be switched off by hand.
        quitPanel->setActive(false);
        adsCaller = world.create("AdsCallerEnd", root);
        adsCaller->setActive(false);
        sb::SceneObject* f = world.create("Fader", root);
        fader = f->add<UIFader>();
        fader->img = f->add<sb::ui::Image>();
        ui->UI_fader = fader;
        ui->quitPanel = quitPanel;
        ui->adsCallerEnd = adsCaller;
        // The list holds the awkward cases on purpose: two entries share the name GameOver, and
        // Ghost at index 4 has no panel. HUD is the only screen flagged to bring up the touch
        // controls.
        ui->UIMenus = {screen("HUD", hud, true), screen("Pause", pause), screen("TouchScreenControls", touch),
                       screen("GameOver", overA), screen("Ghost", nullptr), screen("GameOver", overB)};
    }
    void TearDown() override { sb::Preferences::get().deleteKey("Coins"); }

    static std::shared_ptr<UI_Screen> screen(std::string name, sb::SceneObject* panel, bool touchControls = false) {
        auto s = std::make_shared<UI_Screen>();
        s->UI_Name = std::move(name);
        s->UI_Gameobject = panel;
        s->showTouchControls = touchControls;
        return s;
    }

    // Names come out in this fixed order, not in the order the screens were shown, so expected
    // lists have to follow it. The panel's own flag is read, whatever the state of its parents.
    std::vector<std::string> shown() const {
        std::vector<std::string> out;
        for (sb::SceneObject* p : {hud, pause, touch, overA, overB})
            if (p->activeSelf()) out.push_back(p->name());
        return out;
    }

    InputManager* addInput(INPUTTYPE type) {
        auto* input = world.create("InputManager")->add<InputManager>();
        input->inputType = type;  // after awake, which picks touch
        return input;
    }
};

using Names = std::vector<std::string>;

TEST_F(UIManagerTest, StartsWithEveryScreenHiddenAndKeepsItsObjectAcrossSceneLoads) {
    // The panels were created active, so an empty result means the manager hid them all when it
    // woke.
    EXPECT_TRUE(shown().empty());
    EXPECT_TRUE(ui->object().keepOnSceneLoad());
    ASSERT_TRUE(ui->gameSettings);
    EXPECT_FLOAT_EQ(ui->gameSettings->timeScale, 0.75f);

    ui->ShowMenu("Pause");
    ASSERT_TRUE(sb::SceneManager::of(world).loadSceneNow("01_Game"));
    world.frame(kFrame);
    ASSERT_FALSE(ui->isDestroyed());
    EXPECT_EQ(shown(), Names{"Pause"});  // left visible until someone shows or hides screens
}

TEST_F(UIManagerTest, ShowsEveryScreenOfTheNameAndHidesTheRestOnlyWhenAsked) {
    // The second argument hides the other screens first, and the third runs the fader. Leaving
    // both out does both.
    ui->ShowMenu("HUD", true, false);
    ui->ShowMenu("GameOver", false, false);
    EXPECT_EQ(shown(), (Names{"HUD", "OverA", "OverB"}));
    ui->CloseMenu("GameOver");
    EXPECT_EQ(shown(), Names{"HUD"});
    ui->ShowMenu("gameover");  // names are case-sensitive
    EXPECT_TRUE(shown().empty());
}

TEST_F(UIManagerTest, AnUnknownNameHidesEveryScreenAndLogsNothing) {
    ui->ShowMenu("HUD", false, false);
    ui->UIMenus.pop_back();
    // Ghost is still at index 4 after the last entry is removed, so this takes out exactly the
    // entry without a panel.
    ui->UIMenus.erase(ui->UIMenus.begin() + 4);  // the entry without a panel logs on hiding
    log.clear();
    // An unknown name matches no entry, so nothing is shown and nothing is said. The message about
    // no menu being found belongs to an entry that matches but has no panel.
    ui->ShowMenu("Credits", true, true);
    EXPECT_TRUE(shown().empty());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(UIManagerTest, AnEntryWithoutPanelIsLoggedEachTimeAndTheOthersAreStillHandled) {
    // Hiding all screens at start has already met the Ghost entry, so its line is dropped before
    // counting begins.
    log.clear();
    ui->UIMenus.push_back(screen("Ghost", hud));  // a later entry of the same name still shows
    ui->ShowMenu("Ghost", true, false);
    ui->ShowMenu("Ghost", false, false);
    EXPECT_EQ(shown(), Names{"HUD"});
    ui->DisableAllScreens();
    EXPECT_TRUE(shown().empty());
    std::vector<std::string> lines;
    for (const auto& l : log.lines()) {
        EXPECT_EQ(l.level, sb::LogLevel::Info);
        lines.push_back(l.text);
    }
    // The first show hides everything, which gives the null line, and then meets the empty entry,
    // which gives the not found line. The second show skips the hiding and gives one more not
    // found line, and the final hiding gives the last null line.
    EXPECT_EQ(lines, (Names{"Null ref found in UI with name: Ghost", "no menu found with name: Ghost",
                            "no menu found with name: Ghost", "Null ref found in UI with name: Ghost"}));
}

struct TouchCase {
    const char* what;
    bool hasInput;
    INPUTTYPE type;
    bool touchShownBefore;
    const char* show;
    Names after;
};

TEST_F(UIManagerTest, TouchControlsFollowTheShownScreenOnlyWithTouchInput) {
    const TouchCase cases[] = {
        {"touch, flagged screen adds the controls on top", true, INPUTTYPE::TOUCHSCREEN, false, "HUD", {"HUD", "Touch"}},
        {"touch, unflagged screen hides them", true, INPUTTYPE::TOUCHSCREEN, true, "Pause", {"Pause"}},
        {"keyboard, flagged screen leaves them hidden", true, INPUTTYPE::KEYBOARD, false, "HUD", {"HUD"}},
        {"joypad, unflagged screen leaves them shown", true, INPUTTYPE::JOYPAD, true, "Pause", {"Pause", "Touch"}},
        {"no input manager leaves them as they are", false, INPUTTYPE::TOUCHSCREEN, true, "Pause", {"Pause", "Touch"}},
    };
    for (const TouchCase& c : cases) {
        SCOPED_TRACE(c.what);
        InputManager* input = c.hasInput ? addInput(c.type) : nullptr;
        // All panels are hidden first and the touch panel is then set by hand. The show call is
        // told not to hide others, so any change to the touch panel comes from the touch control
        // rule alone.
        ui->DisableAllScreens();
        touch->setActive(c.touchShownBefore);
        ui->ShowMenu(c.show, false, false);
        EXPECT_EQ(shown(), c.after);
        // Removed at once so that the next case sees only its own input manager, and the last case
        // sees none.
        if (input) world.destroyImmediate(&input->object());
    }
}

TEST_F(UIManagerTest, TheTouchControlScreenItselfNeverChangesTheTouchControls) {
    addInput(INPUTTYPE::TOUCHSCREEN);
    ui->UIMenus.push_back(screen("Overlay", touch));  // shares the touch panel but is not flagged
    ui->ShowMenu("TouchScreenControls", true, false);
    EXPECT_EQ(shown(), Names{"Touch"});
    // Overlay switches the shared panel on, and the rule for unflagged screens then switches it
    // off again. The empty result therefore also fixes the order: show the screen first, adjust
    // the touch controls after.
    ui->ShowMenu("Overlay", false, false);
    EXPECT_TRUE(shown().empty());  // an ordinary unflagged screen does close them
}

TEST_F(UIManagerTest, PauseStopsTimeAndResumeRestoresTheSettingsTimeScale) {
    ui->ShowMenu("HUD", true, false);
    ui->Pause();
    EXPECT_EQ(world.time().timeScale, 0.0f);
    EXPECT_EQ(shown(), Names{"Pause"});
    ui->Resume();
    // Resume takes the scale from the settings file, 0.75 here, so the result can be told apart
    // from a plain return to 1.
    EXPECT_FLOAT_EQ(world.time().timeScale, 0.75f);
    EXPECT_EQ(shown(), Names{"HUD"});
}

TEST_F(UIManagerTest, ShowingWithTheFaderSwitchesItOnAndFadesIn) {
    // Switched off by hand so that the two calls below differ visibly: the one without the fader
    // must leave it off, and the one with default arguments must switch it on.
    fader->object().setActive(false);
    ui->ShowMenu("Pause", true, false);
    EXPECT_FALSE(fader->object().activeSelf());
    ui->ShowMenu("HUD");
    EXPECT_TRUE(fader->object().activeSelf());
    world.runSeconds(1.0f);
    EXPECT_FALSE(fader->img->enabled());  // the fade-in ran and put the image away

    ui->UI_fader = nullptr;  // without a fader the screen just shows
    ui->ShowMenu("Pause");
    EXPECT_EQ(shown(), Names{"Pause"});
}

TEST_F(UIManagerTest, HomeWhilePausedRestoresTimeBeforeTheMainMenuAndOpensTheAdsCallerForFiveSeconds) {
    ui->Pause();
    ui->Home();
    world.frame(kFrame);
    EXPECT_EQ(sb::SceneManager::of(world).activeSceneName(), "00_MainMenu");
    // A single 0.75 means that the main menu came up once and that time was already running again
    // when its objects woke. Restoring the scale after the load would have left a 0 here.
    EXPECT_EQ(TimeScaleProbe::seen, std::vector<float>{0.75f});
    EXPECT_TRUE(adsCaller->activeSelf());

    // The five seconds are counted in game time. Running 4.8 / 0.75 = 6.4 seconds gives 4.8 game
    // seconds, and 0.4 / 0.75 more brings it to about 5.2, so the closing must fall in between.
    world.runSeconds(4.8f / 0.75f);  // game time runs at 0.75
    EXPECT_TRUE(adsCaller->activeSelf());
    world.runSeconds(0.4f / 0.75f);
    EXPECT_FALSE(adsCaller->activeSelf());
}

TEST_F(UIManagerTest, HomeToAMainMenuThatCannotLoadLeavesTheGamePausedUnderThePauseMenu) {
    const std::pair<const char*, const char*> cases[] = {
        {"not in the build list", R"({"scenes": ["Scenes/01_Game"]})"},
        {"listed, but its file is gone", R"({"scenes": ["Scenes/01_Game", "Scenes/00_Gone", "Scenes/00_MainMenu"]})"},
    };
    std::remove(content.file("Scenes/00_MainMenu.json").c_str());
    // Without this a copy of the deleted scene that is already in memory could still be used.
    sb::Resources::clearCache();
    for (auto [what, buildList] : cases) {
        SCOPED_TRACE(what);
        // Each case needs its own world, made after the build list is written, because the list is
        // read when the world is made.
        content.write("build.json", buildList);
        sb::World game;  // reads the build list
        sb::SceneObject* root = game.create("UI");
        auto* lone = root->add<UIManager>();
        sb::SceneObject* pausePanel = game.create("Pause", root);
        sb::SceneObject* caller = game.create("AdsCallerEnd", root);
        caller->setActive(false);
        lone->adsCallerEnd = caller;
        lone->UIMenus = {screen("Pause", pausePanel)};
        lone->Pause();
        sb::LogCapture errors;
        lone->Home();
        game.frame(kFrame);
        // A second frame shows that the failed load is not tried again: there must still be
        // exactly one error line afterwards.
        game.frame(kFrame);
        EXPECT_EQ(game.time().timeScale, 0.0f);
        EXPECT_TRUE(pausePanel->activeSelf());
        EXPECT_FALSE(caller->activeSelf());
        ASSERT_EQ(errors.errors().size(), 1u);
        // The quotes are part of the search, so the line has to name the scene that was asked for.
        // In the second case another listed scene has no file either, and it must not be the one
        // reported.
        EXPECT_NE(errors.errors()[0].find("\"00_MainMenu\""), std::string::npos) << errors.errors()[0];
    }
}

TEST_F(UIManagerTest, NextStartsTheFollowingLevelAndWrapsAfterTwenty) {
    // The id goes up by one and becomes 0 once it reaches 20: 5 gives 6 and 19 gives 0. An id
    // already past the end also goes to 0, so 25 does not become 6 as a remainder by 20 would make
    // it.
    const std::pair<int, int> cases[] = {{5, 6}, {19, 0}, {0, 1}, {25, 0}};
    for (auto [from, to] : cases) {
        SCOPED_TRACE(from);
        GlobalGameSettings::of(world).currentLevelId = from;
        // A scale that is neither 1 nor the 0.75 of the settings shows that Next leaves time
        // alone, unlike Home.
        world.time().timeScale = 0.5f;
        ui->Next();
        world.frame(kFrame);
        EXPECT_EQ(GlobalGameSettings::of(world).currentLevelId, to);
        EXPECT_EQ(sb::SceneManager::of(world).activeSceneName(), "01_Game");
        EXPECT_EQ(world.time().timeScale, 0.5f);  // not touched
        EXPECT_TRUE(adsCaller->activeSelf());
    }
}

TEST_F(UIManagerTest, RestartLoadsTheGameSceneAndAMissingSceneIsTheSceneManagersErrorLine) {
    ui->Restart();
    world.frame(kFrame);
    EXPECT_EQ(sb::SceneManager::of(world).activeSceneName(), "01_Game");
    // Restart does not open the ads caller, which Home and Next both do.
    EXPECT_FALSE(adsCaller->activeSelf());

    content.write("build.json", R"({"scenes": ["Scenes/01_Game"]})");
    // The fixture's world was made with the full build list, so a new one is needed to pick up the
    // shortened list.
    sb::World bare;
    sb::LogCapture errors;
    auto* lone = bare.create("UI")->add<UIManager>();
    lone->Home();
    bare.frame(kFrame);
    ASSERT_EQ(errors.errors().size(), 1u);
    EXPECT_NE(errors.errors()[0].find("00_MainMenu"), std::string::npos);
    // The manager outlives the failed load, so its menus can still be used.
    EXPECT_FALSE(lone->isDestroyed());
}

TEST_F(UIManagerTest, QuitPanelOpensClosesAndQuitYesEndsTheApplication) {
    // With the service in place a quit is only recorded as a request, which the test can read
    // without ending its own process.
    auto& app = world.setService(std::make_unique<sb::AppServices>(world));
    ui->OnClickQuit();
    EXPECT_TRUE(quitPanel->activeSelf());
    ui->QuitNo();
    EXPECT_FALSE(quitPanel->activeSelf());
    EXPECT_FALSE(app.quitRequested());
    ui->QuitYes();
    EXPECT_TRUE(app.quitRequested());
}

TEST_F(UIManagerTest, RateUsAndMoreGamesOpenTheirStorePages) {
    sb::AppSettings settings;
    settings.packageId = "com.example.brawl";
    auto& app = world.setService(std::make_unique<sb::AppServices>(world, settings));
    std::vector<std::string> opened;
    // Replaces the real launcher, so no browser starts. The address is the last argument of the
    // command, and returning true reports a successful launch.
    app.setLauncher([&](const std::vector<std::string>& argv, std::string&) {
        opened.push_back(argv.back());
        return true;
    });
    ui->moreGamesLink = "https://example.com/dev?id=Maker";
    ui->RateUs();
    ui->MoreGames();
    // The first page is built from the package id in the settings, while the second is the
    // configured link unchanged.
    EXPECT_EQ(opened, (Names{"https://play.google.com/store/apps/details?id=com.example.brawl",
                             "https://example.com/dev?id=Maker"}));

    ui->moreGamesLink = "file:///etc/passwd";  // refused with an error line, never opened
    log.clear();
    ui->MoreGames();
    // The count is still 2 from the calls above, so the refused link never reached the launcher.
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_EQ(log.errors().size(), 1u);
}

TEST_F(UIManagerTest, CoinReadOutsShowTheStoredCoins) {
    sb::SceneObject* labels = world.create("Labels");
    ui->coinsTextComplete = labels->add<sb::ui::Text>();
    ui->coinsTextFail = world.create("Fail", labels)->add<sb::ui::Text>();
    // With no stored value the label must read 0, not stay blank.
    sb::Preferences::get().deleteKey("Coins");
    ui->MissionComplete();
    EXPECT_EQ(ui->coinsTextComplete->text(), "Coins: 0");
    sb::Preferences::get().setInt("Coins", 1400);
    ui->MissionFail();
    EXPECT_EQ(ui->coinsTextFail->text(), "Coins: 1400");
    // Each handler fills only its own label: this one keeps the 0 it was given earlier, although
    // 1400 coins are stored by now.
    EXPECT_EQ(ui->coinsTextComplete->text(), "Coins: 0");

    ui->coinsTextFail = nullptr;
    ui->MissionFail();  // no label: nothing to show
}

TEST_F(UIManagerTest, RewardUserAddsOneHealthToThePlayerUpToItsMaximum) {
    ui->RewardUser();  // no player yet: nothing happens

    sb::SceneObject* player = world.create("Player");
    player->setTag("Player");
    auto* health = player->add<HealthSystem>();
    // With a maximum of 10 and 8 to start from, the rewards go 8 to 9 to 10, and the third one
    // must leave it at 10.
    health->MaxHp = 10;
    health->CurrentHp = 8;
    ui->RewardUser();
    EXPECT_EQ(health->CurrentHp, 9);
    ui->RewardUser();
    ui->RewardUser();
    EXPECT_EQ(health->CurrentHp, 10);
}

TEST_F(UIManagerTest, WithoutTheSettingsAssetResumeFallsBackToNormalSpeedAndSaysSo) {
    // Both steps are needed: the file goes from disk and the loaded settings go from the cache.
    // The fixture's own manager was built earlier, so a second world is made to meet the missing
    // file.
    std::remove(content.file("GameSettings.json").c_str());
    sb::Resources::clearCache();
    sb::LogCapture errors;
    sb::World other;
    // No build scope is open here, so the manager wakes as soon as it is added and the error line
    // is there for the checks that follow.
    auto* lone = other.create("UI")->add<UIManager>();
    EXPECT_FALSE(lone->gameSettings);
    ASSERT_EQ(errors.errors().size(), 1u);
    EXPECT_NE(errors.errors()[0].find("GameSettings"), std::string::npos);
    lone->Pause();
    lone->Resume();
    // With no settings to read, resuming uses 1, so the game does not stay frozen at the 0 that
    // Pause has set.
    EXPECT_EQ(other.time().timeScale, 1.0f);
}

}  // namespace

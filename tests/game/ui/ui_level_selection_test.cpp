// The shipped level selection scene, with progress and coins in the preference store,
// and the level entry that is a button of its own.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/input/active_device.h"
#include "engine/input/keys.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/frame/global_game_settings.h"
#include "game/ui/ui_level_item.h"
#include "game/ui/ui_level_selection.h"
#include "tests/game/frame/input_test_support.h"
#include "support/without_adverts.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class UILevelSelectionTest : public testing::Test {
protected:
    void SetUp() override {
        // Preferences outlive a single test, so both keys are removed before and after each one;
        // otherwise progress or coins stored by one test would change what the next one sees.
        clear();
        sb::test::withoutAdverts(world);
    }
    void TearDown() override { clear(); }
    static void clear() {
        sb::Preferences::get().deleteKey("LevelsUnlocked");
        sb::Preferences::get().deleteKey("Coins");
    }
    // An empty optional writes nothing, which lets a case stand for a player who has no stored
    // progress at all.
    static void store(std::optional<int> unlocked) {
        if (unlocked) sb::Preferences::get().setInt("LevelsUnlocked", *unlocked);
    }

    // Loads the scene at once and runs one frame before looking for the screen. Progress has to be
    // stored before this call, since the tiles are checked straight after it. It may be called
    // again in the same test to visit the screen once more.
    UILevelSelection& open() {
        EXPECT_TRUE(sb::SceneManager::of(world).loadSceneNow("03_LevelSelection"));
        world.frame(kFrame);
        auto* screen = world.findActive<UILevelSelection>();
        EXPECT_NE(screen, nullptr);
        return *screen;
    }
    sb::ui::Button& tile(int id) {
        // Level ids count from 0 but the grid objects are named from 1, so id 0 is Level1 and id
        // 14 is Level15. The lookup runs on each call, so it also finds the tiles of a scene that
        // was opened again.
        auto* b = world.find("LevelSelection/Panel/Grid/Level" + std::to_string(id + 1))->get<sb::ui::Button>();
        EXPECT_NE(b, nullptr);
        return *b;
    }

    sb::World world;
};

TEST_F(UILevelSelectionTest, TilesAreUsableUpToTheUnlockedLevelAndLockedAboveIt) {
    struct Case {
        std::optional<int> stored;
        int lastUsable;
        const char* error;  // one line naming the key and the value, or none
    };
    // The valid ids are 0 to 14. Nothing stored behaves like 0, values inside the range are used
    // as they are, and values outside move to the nearer end: 99 becomes 14 and -4 becomes 0, each
    // with an error line.
    for (const Case& c : {Case{std::nullopt, 0, nullptr}, Case{0, 0, nullptr}, Case{3, 3, nullptr}, Case{14, 14, nullptr},
                          Case{99, 14, "stored \"LevelsUnlocked\" 99 is not a level id (0 to 14); using 14"},
                          Case{-4, 0, "stored \"LevelsUnlocked\" -4 is not a level id (0 to 14); using 0"}}) {
        SCOPED_TRACE(testing::Message() << "stored " << (c.stored ? std::to_string(*c.stored) : "nothing"));
        // All cases share one world and one preference store, so the value left by the previous
        // case has to go first, above all for the case that stores nothing.
        clear();
        store(c.stored);
        // Capturing starts before the scene is opened, because the error line about a bad stored
        // value is written while the screen comes up.
        sb::LogCapture log;
        UILevelSelection& screen = open();
        ASSERT_EQ(screen.levelButtons.size(), 15u);
        for (int id = 0; id < 15; ++id) {
            SCOPED_TRACE(testing::Message() << "level " << id);
            // The screen's list is the grid in id order, each with its lock first.
            ASSERT_EQ(screen.levelButtons[size_t(id)].get(), &tile(id));
            const sb::SceneObject* lock = tile(id).object().child(0);
            ASSERT_NE(lock, nullptr);
            EXPECT_EQ(lock->name(), "Lock");
            // The stored id is itself playable: with 3 stored, tiles 0 to 3 are usable and tiles 4
            // to 14 show their lock.
            EXPECT_EQ(tile(id).interactable(), id <= c.lastUsable);
            EXPECT_EQ(lock->activeSelf(), id > c.lastUsable);
        }
        // The whole list of errors is compared, so a case with an error must log it exactly once
        // and a case without one must log none.
        std::vector<std::string> expected;
        if (c.error) expected.push_back(std::string("UILevelSelection: ") + c.error);
        EXPECT_EQ(log.errors(), expected);
        if (c.error) {
            // Stored clamped, so the next visit shows the same and says nothing.
            EXPECT_EQ(sb::Preferences::get().getInt("LevelsUnlocked"), c.lastUsable);
            log.clear();
            open();
            EXPECT_EQ(log.errors(), std::vector<std::string>{});
            EXPECT_EQ(tile(c.lastUsable).interactable(), true);
        }
    }
}

TEST_F(UILevelSelectionTest, ProgressMadeElsewhereShowsWhenTheScreenIsShownAgain) {
    store(3);
    UILevelSelection& screen = open();
    EXPECT_FALSE(tile(4).interactable());
    sb::Preferences::get().setInt("LevelsUnlocked", 4);  // as the end screen does after level 3
    // Switching the screen object off and on is enough to make it read the progress again; no
    // scene load is involved. Tile 5 stays locked, since only level 4 was added.
    screen.object().setActive(false);
    screen.object().setActive(true);
    EXPECT_TRUE(tile(4).interactable());
    EXPECT_FALSE(tile(4).object().child(0)->activeSelf());
    EXPECT_FALSE(tile(5).interactable());
}

TEST_F(UILevelSelectionTest, ShowsTheStoredCoinTotalAndHidesTheLoadingNotice) {
    sb::Preferences::get().setInt("Coins", 2400);
    UILevelSelection& screen = open();
    ASSERT_TRUE(screen.coinsTextLevels);
    EXPECT_EQ(screen.coinsTextLevels->text(), "2400");
    ASSERT_TRUE(screen.loading);
    EXPECT_FALSE(screen.loading->activeSelf());
}

TEST_F(UILevelSelectionTest, AnUnlockedTileStartsItsLevelInTheGameScene) {
    store(3);
    UILevelSelection& screen = open();
    sb::ObjectRef loading = screen.loading;
    tile(2).press();
    EXPECT_TRUE(loading->activeSelf());  // until the scene changes
    EXPECT_EQ(GlobalGameSettings::of(world).currentLevelId, 2);
    // The press only asks for the scene; the change happens during the next frame. That is why the
    // loading notice can still be checked above.
    world.frame(kFrame);
    EXPECT_EQ(sb::SceneManager::of(world).activeSceneName(), "01_Game");
}

TEST_F(UILevelSelectionTest, ALockedLevelCannotBeStartedByItsTileOrByMessage) {
    store(3);
    UILevelSelection& screen = open();
    sb::LogCapture log;
    // Two ways in are tried. The press on tile 9 is stopped by the tile not being interactable,
    // while the message reaches the screen without going through a tile, so the screen must check
    // the lock itself. Level 4 is the first locked one when 3 is stored.
    tile(9).press();
    screen.object().send("SelectLevel", 4);
    world.frame(kFrame);
    EXPECT_EQ(sb::SceneManager::of(world).activeSceneName(), "03_LevelSelection");
    EXPECT_EQ(GlobalGameSettings::of(world).currentLevelId, 0);
    EXPECT_FALSE(screen.loading->activeSelf());
    EXPECT_TRUE(log.contains("UILevelSelection: level 4 is locked"));
    // The refusal is logged below error level: the line is in the log, but the error list stays
    // empty.
    EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

}  // namespace

namespace {

// Played with the keyboard: the first tile is selected on opening, the arrows move over
// the unlocked tiles only (a locked one is never reached), Enter starts the level and
// Escape goes back to the character selection.
TEST_F(UILevelSelectionTest, KeysMoveOverTheUnlockedTilesAndStartTheSelectedLevel) {
    store(3);
    inputtest::Feed& feed = inputtest::attachFeed(world);
    sb::ActiveDevice::install(world, sb::InputDevice::Keyboard);
    sb::ui::UiSystem::of(world).setScreenSize({1280, 720});
    open();
    world.runFrames(3, kFrame);
    sb::ui::UiSystem::of(world).refreshLayout();  // a headless world paints, and so lays out, nothing
    sb::ui::EventSystem* es = sb::ui::EventSystem::current(world);
    ASSERT_NE(es, nullptr);
    EXPECT_EQ(es->selected(), &tile(0).object());
    // Starting at tile 0, three steps reach tile 3, the last unlocked one. The remaining two must
    // leave the selection there instead of wrapping round or landing on a locked tile.
    for (int step = 0; step < 5; ++step) {
        feed.tap(sb::Key::RightArrow);
        world.runFrames(2, kFrame);
    }
    EXPECT_EQ(es->selected(), &tile(3).object());
    feed.tap(sb::Key::DownArrow);  // the row below is locked
    world.runFrames(2, kFrame);
    EXPECT_EQ(es->selected(), &tile(3).object());

    feed.tap(sb::Key::Return);
    world.frame(kFrame);
    EXPECT_EQ(GlobalGameSettings::of(world).currentLevelId, 3);
    EXPECT_EQ(sb::SceneManager::of(world).activeSceneName(), "01_Game");

    // The game scene is active by now, so the selection screen is opened afresh to try Escape from
    // it.
    open();
    world.runFrames(3, kFrame);
    feed.tap(sb::Key::Escape);
    world.runFrames(2, kFrame);
    EXPECT_EQ(sb::SceneManager::of(world).activeSceneName(), "02_CharacterSelection");
}

// A level entry that is its own button: a touch starts its level with a fade, once.
struct UILevelItemTest : testing::Test {
    sb::World world;
    UILevelItem* item = nullptr;
    sb::ui::Button* button = nullptr;

    void SetUp() override {
        sb::World::BuildScope build(world);
        sb::SceneObject* o = world.create("Entry");
        button = o->add<sb::ui::Button>();
        item = o->add<UILevelItem>();
        // The level data is filled in while the build scope is still open, so it is in place
        // before the entry runs its first frame.
        item->levelData.levelId = 6;
        item->levelData.sceneToLoad = "01_Game";
    }
    // Calls the pointer handler directly, so these tests need neither a layout nor an event system
    // to hit the entry.
    void touch() {
        sb::ui::PointerEventData e;
        item->OnPointerDown(e);
    }
};

TEST_F(UILevelItemTest, ATouchMakesItsLevelCurrentAndLoadsItsSceneAfterTheFadeOnlyOnce) {
    world.frame(kFrame);
    touch();
    EXPECT_EQ(GlobalGameSettings::of(world).currentLevelId, 6);
    item->levelData.levelId = 8;  // a second touch while the load is pending changes nothing
    // With 8 now in the level data, a second touch that got through would show up as current level
    // 8 instead of 6.
    touch();
    EXPECT_EQ(GlobalGameSettings::of(world).currentLevelId, 6);
    // The load must fall between 0.5 and 1.1 seconds after the touch, which leaves room for the
    // fade; the level id, by contrast, is set at once.
    world.runSeconds(0.5f, kFrame);
    EXPECT_EQ(sb::SceneManager::of(world).activeSceneName(), "");
    world.runSeconds(0.6f, kFrame);
    EXPECT_EQ(sb::SceneManager::of(world).activeSceneName(), "01_Game");
    EXPECT_EQ(GlobalGameSettings::of(world).currentLevelId, 6);
}

TEST_F(UILevelItemTest, ALockedEntryOrOneWithoutASceneStartsNothing) {
    struct Case { bool interactable; const char* scene; const char* error; };
    // A locked entry is refused silently, as that is a normal state, while the incomplete level
    // data is reported with the object name and the level id.
    for (const Case& c : {Case{false, "01_Game", nullptr},
                          Case{true, "", "UILevelItem on 'Entry': levelData has no sceneToLoad; level 6 not started"}}) {
        SCOPED_TRACE(c.interactable ? "no scene" : "locked");
        sb::LogCapture log;
        sb::World w;
        UILevelItem* entry = nullptr;
        {
            sb::World::BuildScope build(w);
            sb::SceneObject* o = w.create("Entry");
            o->add<sb::ui::Button>()->setInteractable(c.interactable);
            entry = o->add<UILevelItem>();
            entry->levelData.levelId = 6;
            entry->levelData.sceneToLoad = c.scene;
        }
        w.frame(kFrame);
        sb::ui::PointerEventData e;
        entry->OnPointerDown(e);
        // Runs longer than the 1.1 seconds within which an accepted touch has loaded its scene, so
        // a late start would be noticed too.
        w.runSeconds(1.5f, kFrame);
        // The current level is still 0, so a refused touch must be turned away before it stores
        // its level id.
        EXPECT_EQ(GlobalGameSettings::of(w).currentLevelId, 0);
        EXPECT_EQ(sb::SceneManager::of(w).activeSceneName(), "");
        std::vector<std::string> expected;
        if (c.error) expected.push_back(c.error);
        EXPECT_EQ(log.errors(), expected);
    }
}

}  // namespace

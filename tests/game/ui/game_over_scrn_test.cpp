/*
 * Exercises the end-of-level screen: what it stores when shown, the coin count, the star sounds
 * and the press that leaves it. The fixture loads a tiny scene, then builds the hidden screen with
 * a sound player beside it; activating the screen sets its work going, so preferences and the
 * current level are set first. Results are read from the preferences, the label, the clips still
 * playing and the scene names that SceneProbe notes on loading. Preferences and that list outlive
 * a test, so SetUp clears both.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_test_support.h"
#include "engine/core/component_registry.h"
#include "engine/core/content_fixture.h"
#include "engine/core/preferences.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/audio/audio_player.h"
#include "game/frame/global_game_settings.h"
#include "game/frame/input_manager.h"
#include "game/ui/game_over_scrn.h"

namespace {

constexpr float kFrame = 1.0f / 100.0f;

// Counts the scenes brought up.
struct SceneProbe : sb::Component {
    static inline std::vector<std::string> loads;
    template <class Visit> void fields(Visit&) {}
    // The probe's object carries its scene's name, so the list reads as scene names in load order.
    void awake() override { loads.push_back(object().name()); }
};
// The variable exists for its initialiser, which registers the type under the name the scene files
// below use.
[[maybe_unused]] const auto probeType = sb::registerComponent<SceneProbe>("GameOverScrnTestProbe");

struct TwoScenes : sbtest::TempContent {
    TwoScenes() {
        write("build.json", R"({"scenes": ["Scenes/01_Game", "Scenes/02_Other"]})");
        write("Scenes/01_Game.json", R"({"type": "scene", "objects": [
            {"name": "01_Game", "components": [{"type": "GameOverScrnTestProbe"}]}]})");
        write("Scenes/02_Other.json", R"({"type": "scene", "objects": [
            {"name": "02_Other", "components": [{"type": "GameOverScrnTestProbe"}]}]})");
    }
};

// The end screen as the game scene holds it: a hidden panel with the coin label and a
// next-level button, over a sound player that knows the two sounds it plays.
class GameOverScrnTest : public testing::Test {
protected:
    TwoScenes content;
    sb::World world;
    std::shared_ptr<sb::AudioClip> buttonStart = sb::test::tone(3.0), starPop = sb::test::tone(3.0);  // long: every one still plays at the end
    AudioPlayer* sounds = nullptr;
    sb::SceneObject* screen = nullptr;
    sb::SceneObject* next = nullptr;
    sb::ui::Text* coins = nullptr;
    GameOverScrn* end = nullptr;

    void SetUp() override {
        SceneProbe::loads.clear();
        clearPreferences();
        ASSERT_TRUE(sb::SceneManager::of(world).loadSceneNow("01_Game"));
        sb::World::BuildScope build(world);
        sb::SceneObject* player = world.create("AudioPlayer");
        // Kept across loads so that the clips still playing can be counted after a level has
        // loaded.
        player->setKeepOnSceneLoad(true);
        player->add<sb::AudioSource>();
        sounds = player->add<AudioPlayer>();
        sounds->AudioList = {item("ButtonStart", buttonStart), item("StarPop", starPop)};
        world.create("InputManager")->add<InputManager>();
        screen = world.create("LevelComplete");
        // Hidden before the component is added, so its coinsText and nextButton are filled in by
        // the time a test shows it.
        screen->setActive(false);
        coins = world.create("Coins", screen)->add<sb::ui::Text>();
        next = world.create("Next", screen);
        end = screen->add<GameOverScrn>();
        end->coinsText = coins;
        end->nextButton = next;
    }
    void TearDown() override { clearPreferences(); }

    static void clearPreferences() {
        sb::Preferences::get().deleteKey("LevelsUnlocked");
        sb::Preferences::get().deleteKey("Coins");
    }
    static AudioItem item(std::string name, std::shared_ptr<sb::AudioClip> clip) {
        AudioItem i;
        i.name = std::move(name);
        i.clip.emplace_back(std::move(clip));
        return i;
    }
    // Counts the clips playing at this moment, not those ever started, so it stands for the number
    // of starts only while no tone has run out.
    int played(const std::shared_ptr<sb::AudioClip>& clip) const {
        int n = 0;
        for (const auto& c : sounds->source->playingClips()) n += c == clip;
        return n;
    }
    void press(const std::string& action, BUTTONSTATE state = BUTTONSTATE::PRESS) {
        InputManager::onInputEvent(world).raise(action, state);
    }
};

struct UnlockCase {
    const char* what;
    int storedBefore;  // -1: never stored
    int current;
    bool recordsProgress;
    int storedAfter;   // -1: still not stored
    bool nextShown;
};

TEST_F(GameOverScrnTest, OnlyAWonNewestLevelUnlocksTheNextAndNeverPastTheLast) {
    // A win on the newest level stores one more: 3 becomes 4, and nothing stored counts as 0, so
    // it becomes 1. The ceiling is 14: with 13 stored and level 16 won, 14 is stored, not 17. In
    // the cases at level 14 and above the next button is hidden.
    const UnlockCase cases[] = {
        {"the newest unlocked level won", 3, 3, true, 4, true},
        {"an older level won", 3, 2, true, 3, true},
        {"the first level won on a fresh install", -1, 0, true, 1, true},
        {"the last unlockable level won", 14, 14, true, 14, false},
        {"a level past the unlocked ones, from a stale store", 13, 16, true, 14, false},
        {"the defeat screen, newest level", 3, 3, false, 3, true},
        {"the defeat screen on a fresh install", -1, 0, false, -1, true},
    };
    for (const UnlockCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto& prefs = sb::Preferences::get();
        if (c.storedBefore < 0) prefs.deleteKey("LevelsUnlocked");
        else prefs.setInt("LevelsUnlocked", c.storedBefore);
        GlobalGameSettings::of(world).currentLevelId = c.current;
        end->recordsProgress = c.recordsProgress;
        // Undoes the hiding done by an earlier case, so that this case's own result is seen.
        next->setActive(true);
        // Showing the screen has to do the storing and the hiding at once; no frame is run before
        // the checks.
        screen->setActive(true);
        if (c.storedAfter < 0) {
            EXPECT_FALSE(prefs.hasKey("LevelsUnlocked"));
        } else {
            EXPECT_EQ(prefs.getInt("LevelsUnlocked"), c.storedAfter);
        }
        EXPECT_EQ(next->activeSelf(), c.nextShown);
        screen->setActive(false);
    }
}

TEST_F(GameOverScrnTest, ShowingTheScreenAgainForTheSameLevelUnlocksNothingMore) {
    sb::Preferences::get().setInt("LevelsUnlocked", 5);
    GlobalGameSettings::of(world).currentLevelId = 5;
    // Level 5 is the newest here, so this showing stores 6; the second one finds 6 stored and must
    // not make it 7.
    screen->setActive(true);
    screen->setActive(false);
    screen->setActive(true);  // level 5 is no longer the newest
    EXPECT_EQ(sb::Preferences::get().getInt("LevelsUnlocked"), 6);
}

// The interface is kept across scene loads: after the last unlockable level, going home
// and winning an earlier one offers Next Level again.
TEST_F(GameOverScrnTest, TheNextLevelButtonComesBackAfterTheLastLevelHidIt) {
    GlobalGameSettings::of(world).currentLevelId = 14;
    screen->setActive(true);
    EXPECT_FALSE(next->activeSelf());
    screen->setActive(false);
    GlobalGameSettings::of(world).currentLevelId = 0;
    screen->setActive(true);
    EXPECT_TRUE(next->activeSelf());
}

struct CountCase {
    int coins;
    std::vector<int> shown;  // the label's values, as they change
};

TEST_F(GameOverScrnTest, CountsTheWholeWalletUpInFiftyStepsEndingOnTheExactTotal) {
    std::vector<int> thousand;
    for (int v = 20; v <= 1000; v += 20) thousand.push_back(v);
    // 1000 / 50 gives steps of 20, from 20 up to 1000. 49 / 50 is 0 in whole numbers, so the label
    // stays at 0 until the last step puts in the exact 49.
    const CountCase cases[] = {{49, {0, 49}}, {1000, thousand}, {0, {0}}};
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.coins);
        sb::Preferences::get().setInt("Coins", c.coins);
        // A mark the count does not write; frames that still show it come before the first step
        // and are skipped.
        coins->setText("-");
        screen->setActive(true);
        std::vector<int> seen;
        float finalAt = -1;
        for (float t = 0; t < 1.5f; t += kFrame) {
            world.frame(kFrame);
            const std::string text = coins->text();
            if (text == "-") continue;
            // rfind from position 0 can match only at the start; the prefix is 13 characters long,
            // so the number begins at index 13.
            ASSERT_EQ(text.rfind("Total Coins: ", 0), 0u) << text;
            const int v = std::stoi(text.substr(13));
            if (seen.empty() || seen.back() != v) seen.push_back(v);
            if (finalAt < 0 && v == c.coins) finalAt = t;
        }
        EXPECT_EQ(seen, c.shown);
        if (c.coins > 0) {
            EXPECT_NEAR(finalAt, 50 * 0.02f, 0.03f);  // fifty waits of 0.02 s of game time
        }
        screen->setActive(false);
    }
}

TEST_F(GameOverScrnTest, TheNextLevelButtonBringsThreeStarSoundsOnGameTime) {
    screen->setActive(true);
    // Pairs of checks close in on each start: between 0.35 and 0.45 s, then 0.7 s later, and 0.7 s
    // later again. The last one shows that no fourth follows, and the first tone, 3 s long, is
    // still playing then.
    const std::pair<float, int> heard[] = {{0.35f, 0}, {0.45f, 1}, {1.05f, 1}, {1.15f, 2}, {1.75f, 2}, {1.85f, 3}, {3.0f, 3}};
    float t = 0;
    for (auto [at, count] : heard) {
        world.runSeconds(at - t, kFrame);
        t = at;
        EXPECT_EQ(played(starPop), count) << "at " << at << " s";
    }
    screen->setActive(false);

    end->nextButton = nullptr;  // the defeat screen: none
    // Silences the tones of the first half, which could still be playing and would be counted.
    sounds->source->stop();
    screen->setActive(true);
    world.runSeconds(2.0f, kFrame);
    EXPECT_EQ(played(starPop), 0);
}

TEST_F(GameOverScrnTest, TwoPressesLoadTheLevelOnceWithOneStartSound) {
    screen->setActive(true);
    press("Jump", BUTTONSTATE::RELEASE);
    press("Jump", BUTTONSTATE::HOLD);
    // Longer than the one-second wait of a faded load, so a load begun by either event would have
    // shown up.
    world.runSeconds(1.2f, kFrame);
    EXPECT_EQ(SceneProbe::loads.size(), 1u);  // only the first load of the test
    EXPECT_EQ(played(buttonStart), 0);

    press("Punch");
    // Comes before any frame has run, so the first press has to block it by itself.
    press("Kick");
    world.runSeconds(0.9f, kFrame);
    EXPECT_EQ(played(buttonStart), 1);
    EXPECT_EQ(SceneProbe::loads.size(), 1u);  // the faded load waits a second
    world.runSeconds(0.2f, kFrame);
    EXPECT_EQ(SceneProbe::loads, (std::vector<std::string>{"01_Game", "01_Game"}));
    EXPECT_EQ(played(buttonStart), 1);
}

TEST_F(GameOverScrnTest, WithALevelListAPressGoesOnToTheNextLevelsSceneAndTheLastReplays) {
    auto& settings = GlobalGameSettings::of(world);
    for (const char* scene : {"01_Game", "02_Other", "01_Game"}) {
        auto level = std::make_shared<LevelData>();
        level->sceneToLoad = scene;
        settings.LevelData.push_back(level);
    }
    // Level 2 is the last of three, so it stays 2 and the active scene loads again; level 0 goes
    // on to 1 and 02_Other. The order matters: the second case leaves 02_Other active, and a
    // replay after it would load that instead of 01_Game.
    const std::pair<int, std::pair<int, const char*>> cases[] = {{2, {2, "01_Game"}}, {0, {1, "02_Other"}}};
    for (auto [from, to] : cases) {
        SCOPED_TRACE(from);
        SceneProbe::loads.clear();
        settings.currentLevelId = from;
        // Each run reloads the scene, so the screen is made again as content would.
        sb::SceneObject* s = world.create("End");
        s->setActive(false);
        s->add<GameOverScrn>();
        s->setActive(true);
        press("Punch");
        world.runSeconds(1.1f, kFrame);
        EXPECT_EQ(settings.currentLevelId, to.first);
        EXPECT_EQ(SceneProbe::loads, std::vector<std::string>{to.second});  // the last level replays the active scene
    }
}

}  // namespace

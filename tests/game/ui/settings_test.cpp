// The shipped settings panel: quality levels stored and handed to the renderer, and the
// sound switch over the settings asset and the listener.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/audio_test_support.h"
#include "engine/core/log.h"
#include "engine/core/object_template.h"
#include "engine/core/preferences.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/input/active_device.h"
#include "engine/input/keys.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/audio/audio_player.h"
#include "game/frame/game_settings.h"
#include "game/ui/settings.h"
#include "game/ui/ui_manager.h"
#include "tests/game/frame/input_test_support.h"
#include "support/without_adverts.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The settings asset and the preferences outlive a test, so SetUp notes the volumes and clears the
// stored quality, and TearDown undoes what the test changed. Tests that loop over cases make a
// world for each, since the panel reads its state when it starts; the others share the fixture's
// world.
class SettingsTest : public testing::Test {
protected:
    // The panel works on this same loaded object: volumes set through it before the panel opens
    // are what the panel sees, and the panel's changes are read back from it.
    std::shared_ptr<GameSettings> asset = GameSettings::Load();
    float savedSfx = 0, savedMusic = 0;
    sb::World world;

    void SetUp() override {
        ASSERT_NE(asset, nullptr);
        savedSfx = asset->SFXVolume, savedMusic = asset->MusicVolume;
        sb::Preferences::get().deleteKey("QualityLevel");
    }
    void TearDown() override {
        asset->SFXVolume = savedSfx, asset->MusicVolume = savedMusic;
        sb::Preferences::get().deleteKey("QualityLevel");
    }

    // Opens the shipped panel in the fixture's world and runs one frame so that it has started.
    // Preferences and volumes must be set before the call. The world owns the panel, so the
    // reference is good only while the panel lives.
    Settings& openPanel() {
        auto panelTemplate = sb::Resources::load<sb::ObjectTemplate>("Menus/SettingsPanel");
        // An ASSERT cannot be used here, because it returns without a value and this function has
        // one to return.
        EXPECT_NE(panelTemplate, nullptr);
        sb::SceneObject* panel = sb::instantiate(world, *panelTemplate);
        panel->setActive(true);
        world.frame(kFrame);
        return *panel->get<Settings>();
    }
    static std::string label(const Settings& s) { return s.qualityLevelText->text(); }
    // The default of -1 lies outside the levels 1 to 3, so a missing key cannot pass for a stored
    // level.
    static int stored() { return sb::Preferences::get().getInt("QualityLevel", -1); }
    int preset() { return sb::Renderer::of(world).quality(); }
    static bool showsSoundOn(const Settings& s) {
        const sb::ui::Sprite* shown = s.soundImage->sprite();
        // The icon must be one of the two sprites; without this check a wrong or missing one would
        // count as sound off.
        EXPECT_TRUE(shown == s.soundOnSprite.get() || shown == s.soundOffSprite.get());
        return shown == s.soundOnSprite.get();
    }
};

TEST_F(SettingsTest, StartsOnTheStoredQualityAndClampsAStoredValueOutOfRange) {
    struct Case {
        std::optional<int> stored;
        const char* label;
        int level;
        // Null where the stored value is taken without complaint.
        const char* error;
    };
    // Stored levels run from 1 to 3 but the renderer counts from 0. A stored 7 is clamped to 3,
    // shown as High, written back as 3 and handed to the renderer as 2. With nothing stored the
    // panel takes 2, Medium, without an error.
    for (const Case& c : {Case{std::nullopt, "Medium", 2, nullptr}, Case{1, "Low", 1, nullptr}, Case{2, "Medium", 2, nullptr},
                          Case{3, "High", 3, nullptr},
                          Case{0, "Low", 1, "Settings: stored \"QualityLevel\" 0 is not 1 to 3; using 1 (Low)"},
                          Case{7, "High", 3, "Settings: stored \"QualityLevel\" 7 is not 1 to 3; using 3 (High)"},
                          Case{-5, "Low", 1, "Settings: stored \"QualityLevel\" -5 is not 1 to 3; using 1 (Low)"}}) {
        SCOPED_TRACE(testing::Message() << "stored " << (c.stored ? std::to_string(*c.stored) : "nothing"));
        sb::Preferences::get().deleteKey("QualityLevel");
        if (c.stored) sb::Preferences::get().setInt("QualityLevel", *c.stored);
        sb::LogCapture log;
        sb::World w;
        auto panel = sb::instantiate(w, *sb::Resources::load<sb::ObjectTemplate>("Menus/SettingsPanel"));
        panel->setActive(true);
        w.frame(kFrame);
        Settings& s = *panel->get<Settings>();
        EXPECT_EQ(label(s), c.label);
        // The level in use is written back as the panel starts, also when nothing was stored
        // before.
        EXPECT_EQ(stored(), c.level);
        EXPECT_EQ(sb::Renderer::of(w).quality(), c.level - 1);
        std::vector<std::string> expected;
        if (c.error) expected.push_back(c.error);
        // Comparing the whole list also proves that the valid cases log nothing.
        EXPECT_EQ(log.errors(), expected);
        log.clear();
        s.Right();  // the clamped value is stored: no second line
        EXPECT_EQ(log.errors(), std::vector<std::string>{});
    }
}

TEST_F(SettingsTest, TheArrowsStepThroughTheThreeLevelsAndWrapAround) {
    struct Step { const char* label; int level; };
    struct Case {
        const char* arrow;
        std::vector<Step> steps;
    };
    // Both rows start from Medium, 2. Right goes 3, wraps to 1 and returns to 2; Left goes 1,
    // wraps to 3 and returns to 2. Three presses thus cover every level and the wrap in each
    // direction.
    for (const Case& c : {Case{"Right", {{"High", 3}, {"Low", 1}, {"Medium", 2}}},
                          Case{"Left", {{"Low", 1}, {"High", 3}, {"Medium", 2}}}}) {
        SCOPED_TRACE(c.arrow);
        // The row before has stored a level, so it is cleared to let this one start from the
        // default again.
        sb::Preferences::get().deleteKey("QualityLevel");
        sb::World w;
        auto panel = sb::instantiate(w, *sb::Resources::load<sb::ObjectTemplate>("Menus/SettingsPanel"));
        panel->setActive(true);
        w.frame(kFrame);
        Settings& s = *panel->get<Settings>();
        ASSERT_EQ(label(s), "Medium");
        // Pressed as a player does: the arrow button's click.
        auto* button = panel->find(std::string("Panel/Quality/") + c.arrow)->get<sb::ui::Button>();
        ASSERT_NE(button, nullptr);
        for (const Step& step : c.steps) {
            button->press();
            EXPECT_EQ(label(s), step.label);
            EXPECT_EQ(stored(), step.level);
            EXPECT_EQ(sb::Renderer::of(w).quality(), step.level - 1);
        }
    }
}

// The shipped asset's effect factor is 0.9: the first press must silence everything,
// not leave a quiet 0.1 with the sound-on icon.
TEST_F(SettingsTest, TheSoundSwitchSilencesFromAnyVolumeAndTurnsSoundBackOn) {
    // Turning the factor over as 1 - x would give 0 from 1.0 but 0.1 from 0.9, so the start of 0.9
    // is the one that tells a real switch from such a sum.
    for (float start : {0.9f, 1.0f}) {
        SCOPED_TRACE(testing::Message() << "effect factor " << start);
        asset->SFXVolume = start, asset->MusicVolume = 0.7f;
        sb::World w;
        auto panel = sb::instantiate(w, *sb::Resources::load<sb::ObjectTemplate>("Menus/SettingsPanel"));
        panel->setActive(true);
        w.frame(kFrame);
        Settings& s = *panel->get<Settings>();
        EXPECT_TRUE(showsSoundOn(s));
        auto* button = panel->find("Panel/Sound/Switch")->get<sb::ui::Button>();
        ASSERT_NE(button, nullptr);

        button->press();
        EXPECT_EQ(asset->SFXVolume, 0);
        EXPECT_EQ(asset->MusicVolume, 0);
        // The listener is silenced as well as the two factors, so sounds that do not go by the
        // factors fall silent too.
        EXPECT_EQ(sb::AudioSystem::of(w).volume(), 0);
        EXPECT_FALSE(showsSoundOn(s));

        button->press();
        // Sound comes back at set levels and not at those it had: effects at 1.0 even after a
        // start of 0.9, music at 0.7. The test with both factors at 0 from the beginning gets the
        // same two values.
        EXPECT_FLOAT_EQ(asset->SFXVolume, 1.0f);
        EXPECT_FLOAT_EQ(asset->MusicVolume, 0.7f);
        EXPECT_EQ(sb::AudioSystem::of(w).volume(), 1);
        EXPECT_TRUE(showsSoundOn(s));
    }
}

TEST_F(SettingsTest, APanelOpenedWithSoundOffShowsItOff) {
    // The music volume is left as it was, so the icon must follow the effect factor alone.
    asset->SFXVolume = 0;
    Settings& s = openPanel();
    EXPECT_FALSE(showsSoundOn(s));
}

// Sound switched off in the menus and on again in a level's pause menu: the level's
// sound player, made while it was off, plays again, its music included.
TEST_F(SettingsTest, TheSwitchReachesTheSoundPlayerAlreadyPlaying) {
    asset->SFXVolume = 0, asset->MusicVolume = 0;
    AudioPlayer* player = nullptr;
    {
        // The list of sounds has to be filled before the player starts, so the start is held back
        // to the end of this block.
        sb::World::BuildScope build(world);
        sb::SceneObject* o = world.create("AudioPlayer");
        o->add<sb::AudioSource>();
        player = o->add<AudioPlayer>();
        AudioItem music;
        music.name = "Music";
        music.volume = 0.5f;
        music.clip.emplace_back(sb::test::tone(1.0));
        player->AudioList = {music};
    }
    player->playMusic("Music");
    // Playing music puts its source on an object named after the item. The pointer is kept to show
    // that this same source, started in silence, gets its volume back.
    sb::AudioSource* playing = world.find("Music")->get<sb::AudioSource>();
    ASSERT_NE(playing, nullptr);
    EXPECT_EQ(playing->volume, 0);

    Settings& s = openPanel();
    s.SetSound();
    EXPECT_FLOAT_EQ(player->sfxVolume, 1.0f);
    EXPECT_FLOAT_EQ(player->musicVolume, 0.7f);
    // The item's own volume times the music factor, 0.5 * 0.7 = 0.35: the switch must reach a
    // source that is already playing and keep the item's share.
    EXPECT_FLOAT_EQ(playing->volume, 0.5f * 0.7f);

    s.SetSound();
    EXPECT_EQ(playing->volume, 0);
    EXPECT_EQ(player->sfxVolume, 0);
}

TEST_F(SettingsTest, BackClosesThePanel) {
    Settings& s = openPanel();
    s.object().find("Panel/Close")->get<sb::ui::Button>()->press();
    // The panel is switched off and not destroyed, which is why it can still be asked here and
    // opened again later.
    EXPECT_FALSE(s.object().activeSelf());
}

// A back press over the pause screen closes the settings panel, not the pause (Escape
// is also the pause key).
TEST_F(SettingsTest, ABackPressOverThePauseScreenClosesThePanelAndLeavesTheGamePaused) {
    struct Case { sb::InputDevice device; sb::Key key; };
    for (const Case& c : {Case{sb::InputDevice::Keyboard, sb::Key::Escape}, Case{sb::InputDevice::Joypad, sb::Key::JoypadBack}}) {
        SCOPED_TRACE(testing::Message() << sb::inputDeviceName(c.device) << " key " << int(c.key));
        sb::LogCapture log;
        sb::World w;
        sb::test::withoutAdverts(w);
        inputtest::Feed& feed = inputtest::attachFeed(w);
        sb::ActiveDevice::install(w, c.device);
        ASSERT_TRUE(sb::SceneManager::of(w).loadSceneNow("01_Game"));
        w.runSeconds(0.5f, kFrame);
        UIManager* ui = w.findActive<UIManager>();
        ui->Pause();
        // The panel is opened by the pause menu's own button, so it lies over a pause that is
        // really in force, with game time stopped.
        w.find("UI/Pause/Panel/Column/Settings")->get<sb::ui::Button>()->press();
        w.frame(kFrame);
        sb::SceneObject* panel = w.find("UI/Pause/SettingsPanel");
        ASSERT_TRUE(panel->activeInHierarchy());

        feed.tap(c.key);
        // Two frames with a single press: if the pause screen also took it, in the same frame or
        // the next, the game would be running again at the checks below.
        w.runFrames(2, kFrame);
        EXPECT_FALSE(panel->activeSelf());
        EXPECT_TRUE(ui->IsShown("Pause"));
        EXPECT_EQ(w.time().timeScale, 0);
        EXPECT_EQ(log.errors(), std::vector<std::string>{});
    }
}

}  // namespace

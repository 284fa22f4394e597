/*
 * Puts a LevelInit into a small world, runs frames and checks what appears there. Its flags decide
 * which of four services it creates from templates, and a service that is already present is not
 * created again. Settings written by the fixture are expected back in the world's clock, and a
 * stored quality in its renderer. Level music hangs on the sound player: it starts a second later,
 * and only when LevelInit made that player itself. Tests with several cases build a new world for
 * each, so nothing created in one case is counted in the next.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/render/renderer.h"
#include "engine/core/world.h"
#include "game/audio/audio_player.h"
#include "game/bootstrap/level_init.h"
#include "game/camera/camera_follow.h"
#include "game/frame/input_manager.h"
#include "game/ui/ui_manager.h"
#include "tests/game/bootstrap/level_bootstrap_fixture.h"

namespace {

struct LevelInitTest : sbtest::LevelBootstrapFixture {
    // One value drives all four create flags, so callers get every service or none; tests that
    // need a mix set the flags themselves. The fields are filled in while the build scope is open,
    // before the caller runs the first frame. Music is on by default, and an empty menu names no
    // first screen.
    LevelInit* addLevelInit(bool create, bool playMusic = true, std::string menu = {}) {
        sb::World::BuildScope build(world);
        auto* init = world.create("LevelInit")->add<LevelInit>();
        init->createAudioPlayer = init->createInputManager = init->createUI = init->createGameCamera = create;
        init->playMusic = playMusic;
        init->showMenuAtStart = std::move(menu);
        return init;
    }
};

TEST_F(LevelInitTest, CreatesTheMissingServicesAtTheOriginAndAppliesTheSettings) {
    writeSettings(0.5f, 30);
    sb::LogCapture log;
    LevelInit* init = addLevelInit(true);
    world.runFrames(1);

    // Asserted rather than expected, because the lines below dereference the found player.
    ASSERT_EQ(count<AudioPlayer>(), 1u);
    EXPECT_EQ(count<InputManager>(), 1u);
    EXPECT_EQ(count<UIManager>(), 1u);
    ASSERT_EQ(count<CameraFollow>(), 1u);
    EXPECT_EQ(init->audioplayer.get(), &world.findActive<AudioPlayer>()->object());
    EXPECT_EQ(world.findActive<AudioPlayer>()->object().position(), sb::Vec3{});
    // The origin, not the template's own placement.
    EXPECT_EQ(world.findActive<CameraFollow>()->object().position(), sb::Vec3{});
    EXPECT_FLOAT_EQ(world.time().timeScale, 0.5f);
    EXPECT_EQ(world.time().targetFrameRate, 30);
    ASSERT_TRUE(init->settings);
    // Compares pointers: LevelInit must hold the very object that Load hands out, not an equal
    // copy.
    EXPECT_EQ(init->settings.get(), GameSettings::Load().get());
    EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

// A quality chosen in an earlier run is the renderer's from the first scene on; nothing
// stored is Medium.
TEST_F(LevelInitTest, TheStoredPictureQualityHoldsFromTheFirstScene) {
    struct Case {
        int stored;  // 0: nothing stored
        int preset;
    };
    // The preset is one below the stored number: 1 gives 0 and 3 gives 2. The 0 case writes no key
    // at all and expects preset 1.
    for (const Case& c : {Case{1, 0}, Case{3, 2}, Case{0, 1}}) {
        SCOPED_TRACE(c.stored);
        sb::World scene;
        // Preferences outlive the scene, so without this the last case would still find the 3
        // stored by the case before it.
        sb::Preferences::get().deleteKey("QualityLevel");
        if (c.stored) sb::Preferences::get().setInt("QualityLevel", c.stored);
        {
            sb::World::BuildScope build(scene);
            scene.create("LevelInit")->add<LevelInit>();
        }
        scene.runFrames(1);
        EXPECT_EQ(sb::Renderer::of(scene).quality(), c.preset);
    }
    sb::Preferences::get().deleteKey("QualityLevel");
}

TEST_F(LevelInitTest, CreatesNothingUnlessAsked) {
    writeSettings(1, 60);
    LevelInit* init = addLevelInit(false);
    // Longer than the one second the music waits, so a missing Music object cannot be put down to
    // stopping too early. playMusic is still true here.
    world.runSeconds(1.5f);
    EXPECT_EQ(count<AudioPlayer>() + count<InputManager>() + count<UIManager>() + count<CameraFollow>(), 0u);
    EXPECT_FALSE(init->audioplayer);
    EXPECT_EQ(rootsNamed("Music"), 0u);
}

TEST_F(LevelInitTest, EachFlagCreatesItsOwnServiceAndNoOther) {
    writeSettings(1, 60);
    struct Case { const char* flag; bool audio, input, ui, camera; };
    const Case cases[] = {{"createAudioPlayer", true, false, false, false},
                          {"createInputManager", false, true, false, false},
                          {"createUI", false, false, true, false},
                          {"createGameCamera", false, false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        sb::World w;
        {
            sb::World::BuildScope build(w);
            auto* init = w.create("LevelInit")->add<LevelInit>();
            init->createAudioPlayer = c.audio;
            init->createInputManager = c.input;
            init->createUI = c.ui;
            init->createGameCamera = c.camera;
        }
        w.runFrames(1);
        // The flag doubles as the expected count: true becomes 1 and false becomes 0, so each row
        // also checks that the other three services are absent.
        EXPECT_EQ(w.findAllActive<AudioPlayer>().size(), size_t(c.audio));
        EXPECT_EQ(w.findAllActive<InputManager>().size(), size_t(c.input));
        EXPECT_EQ(w.findAllActive<UIManager>().size(), size_t(c.ui));
        EXPECT_EQ(w.findAllActive<CameraFollow>().size(), size_t(c.camera));
    }
}

// Services placed in the scene, or kept from an earlier one, are not doubled, and a
// sound player the scene brought is left to play its own music.
TEST_F(LevelInitTest, ASceneThatHoldsTheServicesGetsNoSecondAndNoLevelMusic) {
    writeSettings(1, 60);
    for (const char* path : {"AudioPlayer", "InputManager", "UI", "GameCamera"}) place(path);
    // The placed services live through a frame before LevelInit is added, so it meets them in a
    // world that is already running.
    world.runFrames(1);
    LevelInit* init = addLevelInit(true);
    world.runSeconds(2);

    EXPECT_EQ(count<AudioPlayer>(), 1u);
    EXPECT_EQ(count<InputManager>(), 1u);
    EXPECT_EQ(count<UIManager>(), 1u);
    EXPECT_EQ(count<CameraFollow>(), 1u);
    // The field stays empty even though a sound player exists, since it refers only to one that
    // LevelInit created.
    EXPECT_FALSE(init->audioplayer);
    EXPECT_EQ(rootsNamed("Music"), 0u);
}

TEST_F(LevelInitTest, LevelMusicStartsOneSecondLaterOnlyOnTheCreatedSoundPlayer) {
    writeSettings(1, 60);
    struct Case {
        bool createAudioPlayer, playMusic;
        size_t music;
    };
    // Both flags are needed for music: the first case has both and expects one Music object, and
    // each of the others drops one flag and expects none.
    for (const Case& c : {Case{true, true, 1}, Case{false, true, 0}, Case{true, false, 0}}) {
        SCOPED_TRACE(testing::Message() << "createAudioPlayer " << c.createAudioPlayer << ", playMusic " << c.playMusic);
        sb::World w;
        LevelInit* init;
        {
            sb::World::BuildScope build(w);
            init = w.create("LevelInit")->add<LevelInit>();
            init->createAudioPlayer = c.createAudioPlayer;
            init->playMusic = c.playMusic;
        }
        // Stops just short of the second: the call must be pending but not yet made. The 0.2 s
        // further down brings the total to 1.1 s, just past it.
        w.runSeconds(0.9f);
        EXPECT_EQ(init->isInvoking("PlayMusic"), c.music == 1);
        auto music = [&] {
            size_t n = 0;
            for (sb::SceneObject* r : w.roots()) n += r->name() == "Music";
            return n;
        };
        EXPECT_EQ(music(), 0u);
        w.runSeconds(0.2f);
        EXPECT_EQ(music(), c.music);
        // Two more seconds show that the music is started once and not repeated.
        w.runSeconds(2);
        EXPECT_EQ(music(), c.music);
    }
}

// A screen left visible by an earlier scene stays as it is unless a first screen is named.
TEST_F(LevelInitTest, OnlyANamedFirstScreenTouchesTheScreens) {
    writeSettings(1, 60);
    for (const char* menu : {"", "Pause"}) {
        SCOPED_TRACE(testing::Message() << "showMenuAtStart \"" << menu << "\"");
        sb::World w;
        sb::SceneObject* ui;
        {
            auto tmpl = sb::Resources::load<sb::ObjectTemplate>("UI");
            ASSERT_NE(tmpl, nullptr);
            ui = sb::instantiate(w, *tmpl);
        }
        // Guards the indexing below, which relies on the template's order: the HUD first, then the
        // pause screen.
        ASSERT_EQ(ui->children().size(), 2u);
        sb::SceneObject* hud = ui->children()[0];
        sb::SceneObject* pause = ui->children()[1];
        // Shown beforehand, so that the case naming "Pause" has a visible screen to hide.
        hud->setActive(true);
        {
            sb::World::BuildScope build(w);
            auto* init = w.create("LevelInit")->add<LevelInit>();
            init->createUI = true;
            init->showMenuAtStart = menu;
        }
        w.runFrames(2);
        // With no name the HUD stays visible and the pause screen hidden; with "Pause" the two
        // swap.
        EXPECT_EQ(hud->activeSelf(), std::string(menu).empty());
        EXPECT_EQ(pause->activeSelf(), !std::string(menu).empty());
    }
}

TEST_F(LevelInitTest, WithoutTheSettingsAssetTheClocksStayAsTheyWere) {
    sb::LogCapture log;
    // This test writes no settings. The clock gets unusual values first, so that any overwriting
    // would show.
    world.time().timeScale = 0.7f;
    world.time().targetFrameRate = 45;
    LevelInit* init = addLevelInit(false);
    world.runFrames(2);
    EXPECT_FLOAT_EQ(world.time().timeScale, 0.7f);
    EXPECT_EQ(world.time().targetFrameRate, 45);
    EXPECT_FALSE(init->settings);
    // Absent settings are not an error, unlike the missing service template in the next test.
    EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

TEST_F(LevelInitTest, AMissingServiceTemplateIsReportedAndTheRestAreCreated) {
    writeSettings(1, 60);
    // Takes away one template of the four while its create flag stays on, so LevelInit asks for
    // something it cannot load.
    std::filesystem::remove(content.file("InputManager.json"));
    sb::LogCapture log;
    addLevelInit(true);
    world.runFrames(1);
    EXPECT_TRUE(log.containsError("LevelInit: no object template at \"InputManager\""));
    EXPECT_EQ(count<InputManager>(), 0u);
    // One failed load must not end the creation of the other services.
    EXPECT_EQ(count<AudioPlayer>() + count<UIManager>() + count<CameraFollow>(), 3u);
}

}  // namespace

/*
 * Checks that the title card's timed switch moves to the scene at build index 1. The first test
 * writes a small set of scenes of its own to measure the wait in game time; the second runs the
 * shipped scenes from index 0.
 */
#include <gtest/gtest.h>

#include "engine/core/content_fixture.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "support/without_adverts.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

TEST(SceneSwitchVo, MovesOnToBuildIndexOneAfterItsTimeOfGameTime) {
    sbtest::TempContent content;
    // The order of this list sets the indices: Card 0, Menu 1, Other 2. Other is there so that a
    // second move onward would have somewhere to go.
    content.write("build.json", R"({"scenes": ["Scenes/Card", "Scenes/Menu", "Scenes/Other"]})");
    content.write("Scenes/Card.json", R"({"type": "scene", "objects": [
        {"name": "Switch", "components": [{"type": "SceneSwitch_Vo", "fields": {"time": 2}}]}]})");
    content.write("Scenes/Menu.json", R"({"type": "scene", "objects": [{"name": "Menu"}]})");
    content.write("Scenes/Other.json", R"({"type": "scene", "objects": [{"name": "Other"}]})");
    sb::World world;
    auto& scenes = sb::SceneManager::of(world);
    ASSERT_TRUE(scenes.loadSceneNow(0));
    world.time().timeScale = 0.5f;  // game time: four seconds of frames
    // At half speed 3.9 s of frames make 1.95 s of game time, short of the 2 s set in the scene;
    // the next 0.2 s bring it to 2.05 s.
    world.runSeconds(3.9f, kFrame);
    EXPECT_EQ(scenes.activeSceneIndex(), 0);
    world.runSeconds(0.2f, kFrame);
    EXPECT_EQ(scenes.activeSceneIndex(), 1);
    // Another 2.5 s of game time, longer than the whole wait, so a switch that repeated would have
    // fired again.
    world.runSeconds(5.0f, kFrame);
    EXPECT_EQ(scenes.activeSceneName(), "Menu");  // once only
}

// The shipped flow: the title card first, the main menu after it, no error on the way.
TEST(SceneSwitchVo, TheShippedTitleCardLeadsToTheMainMenu) {
    sb::LogCapture log;
    sb::World world;
    sb::test::withoutAdverts(world);
    auto& scenes = sb::SceneManager::of(world);
    ASSERT_TRUE(scenes.loadSceneNow(0));
    EXPECT_EQ(scenes.activeSceneName(), "00_Startup");
    world.runSeconds(3.5f, kFrame);
    EXPECT_EQ(scenes.activeSceneIndex(), 1);
    EXPECT_EQ(scenes.activeSceneName(), "00_MainMenu");
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

}  // namespace

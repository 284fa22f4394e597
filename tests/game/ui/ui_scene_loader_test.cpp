/*
 * Follows a scene request from the loader through the fader to the scene manager: the screen turns
 * dark, the load comes a second later, and a failed load brings the picture back. Each test starts
 * in the scene "Here" and steps the world in sixtieths of a second, looking at 0.95 s and again at
 * 1.05 s to pin the moment of the change. While one request is pending, further ones are dropped.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/content_fixture.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "game/ui/ui_fader.h"
#include "game/ui/ui_scene_loader.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Scenes : sbtest::TempContent {
    Scenes() {
        write("build.json", R"({"scenes": ["Scenes/Here", "Scenes/There"]})");
        write("Scenes/Here.json", R"({"type": "scene", "objects": [{"name": "HereMarker"}]})");
        write("Scenes/There.json", R"({"type": "scene", "objects": [{"name": "ThereMarker"}]})");
    }
};

class UISceneLoaderTest : public testing::Test {
protected:
    Scenes content;
    sb::World world;
    UIFader* fader = nullptr;
    UISceneLoader* loader = nullptr;

    void SetUp() override {
        ASSERT_TRUE(sb::SceneManager::of(world).loadSceneNow("Here"));
        sb::SceneObject* f = world.create("Fader");
        f->setKeepOnSceneLoad(true);
        fader = f->add<UIFader>();
        fader->img = f->add<sb::ui::Image>();
        // The picture starts switched off, so finding it enabled later proves that the request
        // switched it on.
        fader->img->setEnabled(false);
        loader = world.create("Button")->add<UISceneLoader>();
    }
    const std::string& active() { return sb::SceneManager::of(world).activeSceneName(); }
};

TEST_F(UISceneLoaderTest, DarkensTheViewThenLoadsOnceASecondLater) {
    loader->LoadScene("There");
    loader->LoadScene("Here");  // ignored: a load is pending
    EXPECT_TRUE(loader->loadSceneInProgress);
    world.runSeconds(0.95f, kFrame);
    EXPECT_EQ(active(), "Here");
    EXPECT_TRUE(fader->img->enabled());
    EXPECT_FLOAT_EQ(fader->img->color().a, 1.0f);  // dark before the scene goes
    world.runSeconds(0.1f, kFrame);
    EXPECT_EQ(active(), "There");
    EXPECT_NE(world.find("ThereMarker"), nullptr);
    world.runSeconds(2.0f, kFrame);
    EXPECT_EQ(active(), "There");  // the second request never ran
}

TEST_F(UISceneLoaderTest, WithoutAFaderTheLoadStillComesAfterTheSameWait) {
    // The fader's object is gone from here on, so the rest of this test must not touch the fader
    // pointer.
    world.destroyImmediate(&fader->object());
    loader->LoadScene("There");
    world.runSeconds(0.95f, kFrame);
    EXPECT_EQ(active(), "Here");
    world.runSeconds(0.1f, kFrame);
    EXPECT_EQ(active(), "There");
}

TEST_F(UISceneLoaderTest, ASceneThatCannotLoadLeavesThisOneShownWithOneErrorLineAndTakesTheNextRequest) {
    sb::LogCapture log;
    loader->LoadScene("Elsewhere");
    // Two seconds cover the one-second wait, the failed load and the fade back in.
    world.runSeconds(2.0f, kFrame);
    EXPECT_EQ(active(), "Here");
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("\"Elsewhere\""), std::string::npos) << log.errors()[0];
    EXPECT_FALSE(loader->loadSceneInProgress);
    EXPECT_FALSE(fader->img->enabled());  // faded back in: the screen is seen again

    loader->LoadScene("There");
    // This load comes about only because the failed request cleared loadSceneInProgress; otherwise
    // the new request would be ignored.
    world.runSeconds(1.1f, kFrame);
    EXPECT_EQ(active(), "There");
}

}  // namespace

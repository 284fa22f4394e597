// The frame counter: shown only when the settings asset asks for it, reading out frames
// per real second.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/ui/fps_counter.h"
#include "tests/engine/core/content_fixture.h"

namespace {

struct CounterScene {
    // Declared before the world, so the folder is there for as long as the world is: members are
    // destroyed in reverse order.
    sbtest::TempContent content;
    sb::World world;
    // Turns false once the object is removed, unlike the raw pointers below, which must not be
    // used after that.
    sb::ObjectRef counterObject;
    sb::ui::Text* label = nullptr;
    FPSCounter* counter = nullptr;

    // settings: the text of GameSettings.json, or null for none.
    explicit CounterScene(const char* settings) {
        if (settings) content.write("GameSettings.json", settings);
        sb::World::BuildScope build(world);
        sb::SceneObject* o = world.create("FPSCounter");
        counterObject = o;
        label = o->add<sb::ui::Text>();
        label->setEnabled(false);  // the content keeps it off until the counter starts
        counter = o->add<FPSCounter>();
    }
};

struct HiddenCase {
    const char* name;
    const char* settings;
};

TEST(FPSCounter, WithoutTheSettingsAskingForItTheCounterRemovesItselfUnseen) {
    const HiddenCase cases[] = {
        {"switched off", R"({"type": "GameSettings", "fields": {"showFPSCounter": false}})"},
        {"left at its default", R"({"type": "GameSettings", "fields": {}})"},
        {"no settings asset", nullptr},
    };
    for (const HiddenCase& c : cases) {
        SCOPED_TRACE(c.name);
        CounterScene scene(c.settings);
        sb::ui::Text* label = scene.label;
        bool everShown = false;
        // The reference is tested before the label is read, since the label goes with its object.
        // The counter has three frames to remove itself.
        for (int i = 0; i < 3 && scene.counterObject; ++i) {
            everShown |= label->enabled();
            scene.world.frame(1.0f / 60);
        }
        EXPECT_FALSE(everShown);
        EXPECT_FALSE(scene.counterObject);
    }
}

struct RateCase {
    int framesPerSecond;
    const char* shown;
};

TEST(FPSCounter, ReadsOutFramesPerRealSecondEveryHalfSecond) {
    const RateCase cases[] = {{60, "FPS:60"}, {30, "FPS:30"}, {24, "FPS:24"}};
    for (const RateCase& c : cases) {
        SCOPED_TRACE(c.shown);
        CounterScene scene(R"({"type": "GameSettings", "fields": {"showFPSCounter": true}})");
        const float frame = 1.0f / float(c.framesPerSecond);
        scene.world.frame(frame);
        EXPECT_TRUE(scene.label->enabled());
        // Half a second has not passed after one frame, so there is no rate to show yet.
        EXPECT_EQ(scene.label->text(), "");
        // Just over half a second, to leave room for frames that do not end exactly on it: at 24 a
        // second, 12 frames make 0.5 s, and 12 / 0.5 gives 24.
        scene.world.runSeconds(0.55f, frame);
        EXPECT_EQ(scene.label->text(), c.shown);
        EXPECT_EQ(scene.counter->FramesPerSec(), c.framesPerSecond);
    }
}

TEST(FPSCounter, RealTimeCountsSoSlowMotionDoesNotChangeTheRate) {
    CounterScene scene(R"({"type": "GameSettings", "fields": {"showFPSCounter": true}})");
    scene.world.time().timeScale = 0.2f;  // half a second of game time is 2.5 real ones
    // A rate counted in game time would read 50 / 0.2 = 250. The run is longer than 2.5 s so that
    // a reading is due by either clock.
    scene.world.runSeconds(2.6f, 1.0f / 50);
    EXPECT_EQ(scene.label->text(), "FPS:50");
}

TEST(FPSCounter, GivenTheColumnsItReadsOutEachPhaseAndShowsTheirPanel) {
    CounterScene scene(R"({"type": "GameSettings", "fields": {"showFPSCounter": true}})");
    sb::SceneObject* panel = scene.world.create("Phases", scene.counterObject.get());
    panel->setActive(false);
    // Set before the first frame, because that frame is expected to show the panel and fill in the
    // names.
    scene.counter->phasePanel = panel;
    scene.counter->phaseNames = panel->add<sb::ui::Text>();
    scene.counter->phaseValues = panel->add<sb::ui::Text>();
    scene.world.frame(1.0f / 60);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(scene.counter->phaseNames->text(),
              "frame ms\ninput\nfixed\nupdate\nanim\naudio\nrender\nswap\ndraws\ntriangles");
    scene.world.runSeconds(0.55f, 1.0f / 60);
    const std::string values = scene.counter->phaseValues->text();
    // Ten rows: eight of "mean / max" ms, then the two counts (nothing drawn here).
    EXPECT_EQ(std::count(values.begin(), values.end(), '\n'), 9) << values;
    EXPECT_NE(values.find(" / "), std::string::npos) << values;
    EXPECT_TRUE(values.ends_with("\n0\n0")) << values;
}

TEST(FPSCounter, AFrequencyOfNoTimeIsReportedAndTheDefaultUsed) {
    CounterScene scene(R"({"type": "GameSettings", "fields": {"showFPSCounter": true}})");
    scene.counter->frequency = 0;
    sb::LogCapture log;
    scene.world.runSeconds(0.55f, 1.0f / 60);
    // One error for the whole run, not one a frame; an assert, because the next line reads the
    // first entry.
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("frequency"), std::string::npos) << log.errors()[0];
    // A reading after 0.55 s means the frequency used in place of 0 is no longer than that.
    EXPECT_EQ(scene.label->text(), "FPS:60");
}

}  // namespace

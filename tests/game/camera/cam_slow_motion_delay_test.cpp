/*
 * Checks a slow-motion component in a real world whose frames are stepped by hand. Each test
 * builds a scene, starts the slowdown and steps frames, watching the world's time scale and its
 * real and game clocks. That scale is shared state, so two tests also set it to zero themselves,
 * to show that no late restore overwrites a pause.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/world.h"
#include "game/camera/cam_slow_motion_delay.h"
#include "game/frame/player_options.h"
#include "tests/engine/core/content_fixture.h"

namespace {

constexpr float kDt = 1.0f / 100;  // real seconds per frame

struct SlowMotionScene {
    sbtest::TempContent content;
    sb::World world;
    // Created before the constructor body runs, so the component already exists when the settings
    // file is written. It must stay declared after world, which it uses.
    CamSlowMotionDelay* slow = world.create("Main Camera")->add<CamSlowMotionDelay>();

    explicit SlowMotionScene(std::optional<float> settingsTimeScale) {
        if (settingsTimeScale)
            content.write("GameSettings.json", "{\"type\": \"GameSettings\", \"fields\": {\"timeScale\": " +
                                                   std::to_string(*settingsTimeScale) + "}}");
        world.frame(kDt);
    }

    // Real seconds until the time scale leaves the slow-motion value.
    double runUntilRestored(double limit = 5) {
        double started = world.time().realtimeSinceStartup;
        // The scale is compared exactly, so a change to a different value ends the loop. If it
        // never changes, the limit ends it and the callers' checks fail instead of hanging.
        while (world.time().timeScale == slow->slowMotionTimeScale &&
               world.time().realtimeSinceStartup - started < limit)
            world.frame(kDt);
        return world.time().realtimeSinceStartup - started;
    }
};

TEST(CamSlowMotionDelay, SlowsForRealTimeThenRestoresTheSettingsTimeScale) {
    struct Case {
        const char* name;
        std::optional<float> settings;
        float restored;
    };
    const Case cases[] = {{"from the settings asset", 0.8f, 0.8f}, {"no settings asset", std::nullopt, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SlowMotionScene s(c.settings);
        s.slow->StartSlowMotionDelay(0.5f);
        EXPECT_FLOAT_EQ(s.world.time().timeScale, 0.2f);

        double gameStart = s.world.time().time;
        double real = s.runUntilRestored();
        // The span is on the clock; the game only got a fifth of it.
        EXPECT_NEAR(real, 0.5, kDt * 1.5);
        // At scale 0.2, half a real second gives 0.1 game seconds. One frame at a restored 0.8
        // adds 0.008, so about 0.108 is expected, within one frame.
        EXPECT_NEAR(s.world.time().time - gameStart, 0.2 * 0.5 + c.restored * kDt, kDt);
        EXPECT_FLOAT_EQ(s.world.time().timeScale, c.restored);
    }
}

TEST(CamSlowMotionDelay, ASecondStartReplacesTheFirstAndItsRestore) {
    SlowMotionScene s(1.0f);
    s.slow->StartSlowMotionDelay(1.5f);
    // Fifty frames are 0.5 s, so the first start has 1 s left when the second replaces it.
    s.world.runFrames(50, kDt);
    s.slow->StartSlowMotionDelay(0.2f);
    EXPECT_NEAR(s.runUntilRestored(), 0.2, kDt * 1.5);
    EXPECT_FLOAT_EQ(s.world.time().timeScale, 1.0f);

    // A pause set afterwards is not undone when the replaced 1.5 s would have ended.
    s.world.time().timeScale = 0;
    // Two seconds, well past the 1 s the first start had left.
    s.world.runFrames(200, kDt);
    EXPECT_FLOAT_EQ(s.world.time().timeScale, 0);
}

TEST(CamSlowMotionDelay, UsesItsOwnSlowTimeScale) {
    SlowMotionScene s(1.0f);
    s.slow->slowMotionTimeScale = 0.5f;
    s.slow->StartSlowMotionDelay(0.1f);
    EXPECT_FLOAT_EQ(s.world.time().timeScale, 0.5f);
    EXPECT_NEAR(s.runUntilRestored(), 0.1, kDt * 1.5);
}

TEST(CamSlowMotionDelay, TurnedOffByThePlayerLeavesTheTimeScaleAlone) {
    SlowMotionScene s(0.8f);
    PlayerOptions::of(s.world).slowMotion = false;
    s.world.time().timeScale = 0.8f;
    s.slow->StartSlowMotionDelay(0.5f);
    s.world.frame(kDt);
    EXPECT_FLOAT_EQ(s.world.time().timeScale, 0.8f);
    // Nor does a pause get undone later by a restore that never started.
    s.world.time().timeScale = 0;
    // One second, twice the span that was asked for.
    s.world.runFrames(100, kDt);
    EXPECT_FLOAT_EQ(s.world.time().timeScale, 0);
}

}  // namespace

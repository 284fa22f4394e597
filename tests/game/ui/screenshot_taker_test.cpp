/*
 * Presses the screenshot key in a world without a window and expects one error, with the running
 * number unchanged both in the component and in the preferences.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/world.h"
#include "engine/input/keys.h"
#include "game/ui/screenshot_taker.h"
#include "tests/game/frame/input_test_support.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Drawn runs are covered from outside (tests/app/developer_mode_test.cpp).
TEST(ScreenShotTaker, WithoutAWindowTheKeyIsRefusedAndTheNumberKept) {
    sb::Preferences& prefs = sb::Preferences::get();
    // The number belongs to whoever runs the tests, so its value, or its absence, is noted here
    // and put back at the end.
    const bool had = prefs.hasKey("ssNo");
    const int saved = prefs.getInt("ssNo");
    prefs.setInt("ssNo", 4);
    {
        // The block destroys the world before the number is put back, so the taker is gone by
        // then.
        sb::LogCapture log;
        sb::World world;
        inputtest::Feed& feed = inputtest::attachFeed(world);
        auto* taker = world.create("DeveloperTools")->add<ScreenShotTaker>();
        world.frame(kFrame);
        EXPECT_EQ(taker->ssNo, 4);
        feed.tap(sb::Key::A);
        world.frame(kFrame);
        EXPECT_EQ(taker->ssNo, 4);
        EXPECT_EQ(prefs.getInt("ssNo"), 4);
        EXPECT_EQ(log.errors(), std::vector<std::string>{
                                    "ScreenShotTaker: no screen to capture in a run without a window; screenshot 4 not taken"});
    }
    if (had) prefs.setInt("ssNo", saved);
    else prefs.deleteKey("ssNo");
}

}  // namespace

/*
 * Runs the application's setup without a window and checks how its parts work together: audio,
 * input, fonts, simulated adverts and the frame loop. The fixture builds a world with setUpWorld
 * and adds an input source fed from a queue, so a test pushes device events and then runs a frame
 * to have them delivered. Advert tests first bring a placeholder on screen with short, fixed
 * timings, then check which presses and keys close it. Time passes only through the frames a test
 * runs, mostly of 0.1 seconds.
 */
#include <gtest/gtest.h>

#include <deque>

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/online/ad_placeholder.h"
#include "engine/online/app_services.h"
#include "engine/online/remote_config.h"
#include "engine/online/simulated_ads.h"
#include "engine/platform/app_setup.h"
#include "engine/platform/frame_loop.h"
#include "engine/render/font.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_font.h"

#include "queued_input.h"

using namespace sb;

namespace {

using test::QueuedInput;

struct AppWorld : ::testing::Test {
    World world;
    std::deque<DeviceEvent> pending;

    void SetUp() override {
        // The world is set up first, so the queue joins the input that setup has already prepared.
        setUpWorld(world, {});
        Input::of(world).addSource(std::make_unique<QueuedInput>(&pending));
    }
    // The fallback font is shared by the whole process, so it is cleared to keep this world's font
    // from reaching other tests.
    void TearDown() override { ui::UiFont::setFallback(nullptr); }

    // One simulated object stands behind several networks: it is found here through the Chartboost
    // slot and used as the Vela network further down.
    SimulatedAds& ads() { return *dynamic_cast<SimulatedAds*>(world.service<AdNetworks>()->chartboost); }
    // A Chartboost interstitial on screen with its close control offered.
    void showInterstitial() {
        // Loading takes 0.05 seconds, well within the six frames run after caching. The control
        // appears 0.2 seconds into the advert: one frame after showing it is still withheld, and
        // after three more, at about 0.4 seconds, it is there. A failed ASSERT leaves only this
        // helper, and the calling test carries on.
        SimulatedAdUnit u;
        u.loadSeconds = 0.05f;
        u.controlAfter = 0.2f;
        u.seconds = 0;
        ads().config().chartboostInterstitial = u;
        // With the table of locations emptied, the unit set above is the one that applies to
        // "Default".
        ads().config().chartboostLocations.clear();
        ChartboostNetwork& cb = ads();
        cb.cacheInterstitial("Default");
        world.runFrames(6, 0.1f);
        cb.showInterstitial("Default");
        world.runFrames(1, 0.1f);
        ASSERT_TRUE(ads().placeholder().showing);
        ASSERT_FALSE(ads().placeholder().canClose);
        world.runFrames(3, 0.1f);
        ASSERT_TRUE(ads().placeholder().canClose);
    }
    // Queues the press and the release together, so both reach the input in the same frame and the
    // placeholder must react within it.
    void press(Vec2 p) {
        pending.push_back(DeviceEvent::pointerEvent(DeviceEvent::Type::PointerDown, 0, p));
        pending.push_back(DeviceEvent::pointerEvent(DeviceEvent::Type::PointerUp, 0, p));
        world.frame(0.1f);
    }
};

TEST_F(AppWorld, HeadlessSetUpKeepsTheNullOutputAndAdvertsMuteTheRealAudio) {
    EXPECT_EQ(AudioSystem::of(world).outputKind(), AudioOutputKind::Null);
    EXPECT_TRUE(RemoteConfig::of(world).fetchDone()) << "started, and nothing to fetch offline";
    AdNetworks* networks = world.service<AdNetworks>();
    ASSERT_TRUE(networks && networks->listener && networks->admob);
    // The adverts' listener has to act on the world's own audio system, so the values written here
    // are read back there.
    networks->listener->setVolume(0.25f);
    networks->listener->setPaused(true);
    EXPECT_FLOAT_EQ(AudioSystem::of(world).volume(), 0.25f);
    EXPECT_TRUE(AudioSystem::of(world).paused());
    EXPECT_TRUE(ui::UiFont::fallback().atlas()) << "texts use the bundled font";
}

TEST_F(AppWorld, ThePlaceholderClosesByItsControlOrEscapeButNotByAPressElsewhere) {
    showInterstitial();
    // Takes the position of the control from the layout function, using the real screen size, so
    // the test does not depend on fixed coordinates. The 5 pixels added below move the press off
    // the control's corner and inside it.
    AdPlaceholderLayout layout = adPlaceholderLayout(Renderer::of(world).screenSize());
    press({10, 10});
    EXPECT_TRUE(ads().placeholder().showing);
    press({layout.close.x + 5, layout.close.y + 5});
    EXPECT_FALSE(ads().placeholder().showing);

    showInterstitial();
    pending.push_back(DeviceEvent::keyDown(Key::Escape));
    world.frame(0.1f);
    EXPECT_FALSE(ads().placeholder().showing);
}

// A key that closes the advert is taken by it: the menu beneath must not also go back.
TEST_F(AppWorld, ThePlaceholderClosesByKeyboardOrPadAndTakesTheKey) {
    for (Key k : {Key::Return, Key::Space, Key::Escape, Key::JoypadA, Key::JoypadB, Key::JoypadStart}) {
        SCOPED_TRACE(keyName(k));
        showInterstitial();
        pending.push_back(DeviceEvent::keyDown(k));
        world.frame(0.1f);
        EXPECT_FALSE(ads().placeholder().showing);
        // The key went down in this very frame, yet game code asking for it must be told no,
        // because the placeholder used it up.
        EXPECT_FALSE(Input::of(world).getKeyDown(k));
        // Releases the key, so the next round starts with nothing held down.
        pending.push_back(DeviceEvent::keyUp(k));
        world.frame(0.1f);
    }
}

TEST_F(AppWorld, AVideoIsSkippedOnlyOnPurpose) {
    SimulatedAdUnit u;
    u.loadSeconds = 0.05f;
    u.rewarded = true;
    // The video lasts 5 seconds and the test ends about 0.7 seconds into it, so it is the key that
    // closes it and not its natural end.
    u.seconds = 5;
    u.controlAfter = 0.2f;
    ads().config().velaPlacements = {{"rewardedVideo", u}};
    VelaNetwork& vela = ads();
    vela.initialize("game", false);
    world.runFrames(3, 0.1f);
    ASSERT_TRUE(vela.isReady("rewardedVideo"));
    vela.show("rewardedVideo");
    world.runFrames(4, 0.1f);
    ASSERT_TRUE(ads().placeholder().canSkip);
    // Confirm keys, which close a plain interstitial, must not skip a rewarded video. Only the
    // deliberate cancel at the end does.
    for (Key k : {Key::Return, Key::JoypadA}) {
        pending.push_back(DeviceEvent::keyDown(k));
        world.frame(0.1f);
        EXPECT_TRUE(ads().placeholder().showing) << keyName(k) << " does not throw the reward away";
    }
    pending.push_back(DeviceEvent::keyDown(Key::JoypadB));
    world.frame(0.1f);
    EXPECT_FALSE(ads().placeholder().showing);
}

TEST_F(AppWorld, ThePlaceholderCoversTheScreenWithItsControlAndBannersSitWhereAsked) {
    showInterstitial();
    // A separate overlay records what is painted, so the quads can be inspected without a
    // renderer.
    Overlay o;
    o.beginFrame({800, 600});
    paintAdPlaceholder(o, ads(), Font::defaultFont().get());
    ASSERT_FALSE(o.quads().empty());
    // The first quad painted lies beneath the rest, so it must fill the screen to hide the game.
    EXPECT_EQ(o.quads()[0].rect, (OverlayRect{0, 0, 800, 600}));
    AdPlaceholderLayout layout = adPlaceholderLayout({800, 600});
    bool closeDrawn = false;
    for (const auto& q : o.quads()) closeDrawn |= q.rect == layout.close;
    EXPECT_TRUE(closeDrawn);

    struct Case { const char* position; const char* size; OverlayRect want; };
    // Worked out for 800x600: a 320x50 banner at the bottom starts at x = (800 - 320) / 2 = 240
    // and y = 600 - 50 = 550. An empty size gives the same 320x50, and a smart banner takes the
    // full width.
    const Case cases[] = {{"Bottom", "Banner", {240, 550, 320, 50}},
                          {"TopLeft", "Banner", {0, 0, 320, 50}},
                          {"Right,Top", "", {480, 0, 320, 50}},
                          {"Center", "MediumRectangle", {250, 175, 300, 250}},
                          {"Top", "SmartBanner", {0, 0, 800, 50}}};
    for (const Case& c : cases) EXPECT_EQ(adBannerRect({800, 600}, c.position, c.size), c.want) << c.position;
}

TEST_F(AppWorld, TheLoopEndsWhenTheAppAsksToQuit) {
    int frames = 0;
    world.addHook(Phase::FrameEnd, [&] {
        // The request comes in the middle of the third frame's end phase. The loop must stop
        // without starting a fourth, long before the limit of 1000, which also keeps a loop that
        // ignored it from running forever.
        if (++frames == 3) AppServices::of(world).quit();
    });
    Options o;
    o.headless = true;
    o.frames = 1000;
    EXPECT_EQ(runFrameLoop(world, o), 0);
    EXPECT_EQ(frames, 3);
}

}  // namespace

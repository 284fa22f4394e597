// Interstitials at their places: the online check, the priority order and the
// special rules of the main menu and the pause menu, on the simulated networks.
#include "tests/game/ads/ads_fixture.h"

#include <nlohmann/json.hpp>

#include "engine/core/state_dump.h"
#include "game/ads/destroy_ads_load_pannel.h"

namespace {

using Loc = AdsCallerVo::AdLocation;
using Attempts = std::vector<std::string>;

// Adds nothing to the fixture. Tests that go through a table of cases build their own AdsWorld for
// each row instead of using the fixture's.
class AdsCallerTest : public sbtest::AdsFixture {};

TEST_F(AdsCallerTest, GameEndTriesTheNetworksInPriorityOrder) {
    struct Case {
        const char* name;
        sbtest::Fills fills;
        std::string remote;
        Attempts tried;
        std::string shown;
    };
    // With no remote settings the order is Chartboost, AdMob, Vela, AppLovin. The remote text
    // replaces single positions: AdPriority0 = 3 puts AppLovin first, and AdPriority1 = 7 names no
    // network, so the sequence stops after Chartboost even though AdMob would fill.
    const Case cases[] = {
        {"defaults, nothing fills", {}, "{}",
         {"Chartboost:not ready", "AdMob:not ready", "Vela:not ready", "AppLovin:not ready"}, "none"},
        {"defaults: Chartboost off even when it fills", {.admob = true, .chartboost = true}, "{}",
         {"Chartboost:not ready", "AdMob:shown"}, "AdMob"},
        {"defaults, only AppLovin fills", {.applovin = true}, "{}",
         {"Chartboost:not ready", "AdMob:not ready", "Vela:not ready", "AppLovin:shown"}, "AppLovin"},
        {"remote order AppLovin then AdMob", {.admob = true}, R"({"AdPriority0": 3, "AdPriority1": 1})",
         {"AppLovin:not ready", "AdMob:shown"}, "AdMob"},
        {"a slot of 7 ends the sequence", {.admob = true}, R"({"AdPriority1": 7})", {"Chartboost:not ready"}, "none"},
        {"remote Chartboost on", {.admob = true, .chartboost = true}, R"({"CB_promotion": true})",
         {"Chartboost:shown"}, "Chartboost"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each row, so attempts, the advert count and remote settings do not carry
        // over.
        sbtest::AdsWorld t;
        t.start(c.fills, c.remote);
        t.loaded();
        t.visit(t.caller(Loc::GameEnd));
        EXPECT_EQ(t.attempts(), c.tried);
        EXPECT_EQ(t.showing(), c.shown);
        // Counts the request, not the advert: it is 1 in the rows where nothing was shown too.
        EXPECT_EQ(AdConfig::of(t.world).adsCount, 1);
    }
}

// A sequence that ran out used to leave the caller at position 4, so it never tried
// anything again.
TEST_F(AdsCallerTest, EachSequenceStartsAtTheFirstPosition) {
    start({});
    loaded();
    AdsCallerVo* end = caller(Loc::GameEnd);
    visit(end);
    ASSERT_EQ(attempts().size(), 4u);
    // All four positions were used up, and the caller is left at 4. The next visit has to start
    // again from the first position in spite of that.
    EXPECT_EQ(end->count, 4);
    ads->config().admobInterstitial.fills = true;
    AdMob_Vo::IsInterstitialReady(world);  // a new load, which fills now
    loaded();
    // The four failed attempts of the first visit would otherwise stand in front of the ones
    // compared below.
    clearAttempts();
    visit(end);
    EXPECT_EQ(attempts(), (Attempts{"Chartboost:not ready", "AdMob:shown"}));
    // A sequence that ends with an advert shown puts the position back to 0, unlike one that runs
    // out.
    EXPECT_EQ(end->count, 0);
}

TEST_F(AdsCallerTest, TheFirstMainMenuOfARunHasNoAdvert) {
    start({.admob = true});
    loaded();
    AdsCallerVo* menu = caller(Loc::MainMenu);
    visit(menu);
    EXPECT_EQ(showing(), "none");
    // The first visit does not ask a network at all. AdMob was ready, so the missing advert comes
    // from the rule and not from a failed load.
    EXPECT_TRUE(attempts().empty());
    visit(menu);
    EXPECT_EQ(showing(), "AdMob");
}

TEST_F(AdsCallerTest, APauseAdvertLeavesTheGamePaused) {
    start({.vela = true});
    loaded();
    // Set before the advert opens, so 0 is the value that has to survive both showing and closing
    // it.
    world.time().timeScale = 0;  // the pause menu's
    AdsCallerVo* pause = caller(Loc::Pause);
    visit(pause);
    EXPECT_EQ(showing(), "Vela");
    world.runFrames(30, kFrame);
    EXPECT_TRUE(ads->close());
    world.runFrames(5, kFrame);
    // Closing must not start game time again while the player is still in the pause menu.
    EXPECT_EQ(world.time().timeScale, 0);
}

TEST_F(AdsCallerTest, ASecondCallerInTheSameFrameIsDropped) {
    start({.admob = true});
    loaded();
    // Holds the first check open, so that the second caller arrives while it is still waiting for
    // its answer.
    answerAtOnce = false;
    AdsCallerVo* a = caller(Loc::GameEnd);
    AdsCallerVo* b = caller(Loc::Selection);
    a->object().setActive(true);
    b->object().setActive(true);
    ASSERT_EQ(pings.size(), 1u) << "the second check is dropped, not queued";
    *pings[0] = {true, true, 10, "tcp", {}};
    frames(2);
    EXPECT_EQ(AdConfig::of(world).adsCount, 1) << "only the game-end caller asked";
    EXPECT_EQ(showing(), "AdMob");
    // Once the check has answered, the next caller is served.
    answerAtOnce = true;
    visit(b);
    EXPECT_EQ(pings.size(), 2u);
    EXPECT_EQ(AdConfig::of(world).adsCount, 2);
}

TEST_F(AdsCallerTest, ASlowPingTriesAdMobFirstThenTheRestOfTheOrder) {
    struct Case {
        const char* name;
        sbtest::Fills fills;
        Attempts tried;
    };
    // A slow line asks AdMob straight away and then goes on from the second position of the order.
    // AdMob holds that position by default, so it shows up twice when it is not ready, and
    // Chartboost is not asked.
    const Case cases[] = {
        {"AdMob fills", {.admob = true}, {"AdMob:shown"}},
        {"only Vela fills", {.vela = true}, {"AdMob:not ready", "AdMob:not ready", "Vela:shown"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sbtest::AdsWorld t;
        t.start(c.fills);
        t.loaded();
        t.pingMs = 150;
        t.visit(t.caller(Loc::MainMenu));  // a slow line skips the first-visit rule too
        EXPECT_EQ(t.attempts(), c.tried);
    }
}

TEST_F(AdsCallerTest, APingThatNeverAnswersTimesOutAsOffline) {
    start({.admob = true});
    loaded();
    answerAtOnce = false;
    // The answer is held back for good, so only the time-out can end this check.
    visit(caller(Loc::Selection));
    frames(20);
    EXPECT_TRUE(attempts().empty());
    frames(20);  // past the 1 s time-out
    // Running out of time does not cancel the advert: the caller still goes to AdMob first, as on
    // a slow line.
    EXPECT_EQ(attempts(), Attempts{"AdMob:shown"});
    // The checker has to be free again, since a caller that comes during a check is dropped.
    EXPECT_FALSE(checker->busy);
}

TEST_F(AdsCallerTest, OfflineOrSwitchedOffNoCallerAsks) {
    start({.admob = true});
    loaded();
    AdsCallerVo* end = caller(Loc::GameEnd);
    // First offline with adverts on, then online with adverts off, so each condition has to stop
    // the caller by itself. Neither visit even sends a ping.
    sb::AppServices::of(world).setReachability([] { return false; });
    visit(end);
    AdConfig::of(world).adsEnabled = false;
    sb::AppServices::of(world).setReachability([] { return true; });
    visit(end);
    EXPECT_TRUE(pings.empty());
    EXPECT_TRUE(attempts().empty());
    EXPECT_EQ(showing(), "none");
}

TEST_F(AdsCallerTest, TheLoadingPanelGoesWhenTheAttemptEndsOrAfterItsDelay) {
    start({});
    loaded();
    // Returns a reference that turns false once the object is destroyed, which is how the checks
    // below see a panel go.
    auto panel = [&](const char* name) {
        sb::World::BuildScope build(world);
        sb::SceneObject* p = world.create(name);
        p->add<DestroyAdsLoadPannel>();
        return sb::ObjectRef(p);
    };
    sb::ObjectRef timed = panel("Timed");
    world.runFrames(8, 1.0f / 40);  // 0.2 s
    EXPECT_TRUE(timed);
    // 14 frames of 1/40 s make 0.35 s, just past the delay of 0.3 s.
    world.runFrames(6, 1.0f / 40);
    EXPECT_FALSE(timed) << "gone 0.3 s after it appeared";

    AdsCallerVo* end = caller(Loc::GameEnd);
    sb::ObjectRef loading;
    {
        sb::World::BuildScope build(world);
        loading = world.create("Loading");
    }
    // This object has no timer component, so only the caller can remove it.
    end->AdloadP = loading;
    visit(end);
    EXPECT_FALSE(loading) << "removed when the sequence ends, even with nothing shown";

    // Switched off over a paused screen: no attempt, and the card does not wait for a
    // game-time delay that never passes.
    world.time().timeScale = 0;
    AdConfig::of(world).adsEnabled = false;
    AdsCallerVo* pause = caller(Loc::Pause);
    sb::ObjectRef card;
    {
        sb::World::BuildScope build(world);
        card = world.create("Loading");
        // This card does have the timer, but game time stands still, so its removal has to come
        // from the caller.
        card->add<DestroyAdsLoadPannel>();
    }
    pause->AdloadP = card;
    visit(pause);
    world.runFrames(30, kFrame);
    EXPECT_FALSE(card) << "no loading card over the pause screen with adverts off";
}

}  // namespace

namespace {

TEST_F(AdsCallerTest, TheStateDumpListsWhatWasAskedAndShown) {
    start({.vela = true});
    loaded();
    visit(caller(Loc::GameEnd));
    const nlohmann::json dump = nlohmann::json::parse(sb::dumpState(world));
    const nlohmann::json& adverts = dump["adverts"];
    EXPECT_EQ(adverts["enabled"], true);
    // Chartboost and AdMob are asked before Vela shows. AppLovin comes after it in the order and
    // leaves no entry.
    ASSERT_EQ(adverts["requests"].size(), 3u);
    const nlohmann::json& shown = adverts["requests"][2];
    EXPECT_EQ(shown["network"], "Vela");
    EXPECT_EQ(shown["kind"], "interstitial");
    EXPECT_EQ(shown["place"], "GameEnd");
    EXPECT_EQ(shown["result"], "shown");
    EXPECT_GT(shown["time"].get<double>(), 0);
    // Attempts that failed stay in the list beside the one that was shown; entry 1 is AdMob.
    EXPECT_EQ(adverts["requests"][1]["result"], "not ready");
}

}  // namespace

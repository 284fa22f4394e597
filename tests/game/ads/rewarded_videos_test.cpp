// Rewarded videos on the simulated networks: what the menu's coin offers pay, that a
// video during a level heals instead, and how the AppLovin and Chartboost adapters
// treat sound and failed loads.
#include "tests/game/ads/ads_fixture.h"

#include <algorithm>

#include "engine/core/preferences.h"
#include "engine/ui/text.h"
#include "game/ads/chartboost_listeners.h"
#include "game/ads/coin_reward_panel.h"
#include "game/ads/rewarded_video_flow.h"
#include "game/ads/show_ads_vo.h"
#include "game/ui/ui_hud_health_bar.h"
#include "game/units/health_system.h"

namespace {

// Serves both as the fixture's base and as a local object, so a table row can have a world of its
// own. The coins are read through sb::Preferences, which is not part of the world and so carries
// over from one world to the next.
struct RewardWorld : sbtest::AdsWorld {
    struct Panel {
        CoinRewardPanel* panel;
        sb::ui::Text *coins, *menuCoins, *reward2;
    };
    // The labels are assigned before the build scope ends, and tests read their text as soon as
    // this returns, with no frame run in between.
    Panel coinPanel() {
        sb::World::BuildScope build(world);
        sb::SceneObject* o = world.create("CoinRewardPanel");
        Panel p{o->add<CoinRewardPanel>(), nullptr, nullptr, nullptr};
        p.coins = world.create("Coins", o)->add<sb::ui::Text>();
        p.menuCoins = world.create("MenuCoins", o)->add<sb::ui::Text>();
        p.reward2 = world.create("Reward2", o)->add<sb::ui::Text>();
        p.panel->coinsText = p.coins;
        p.panel->coinsTextMainMenu = p.menuCoins;
        p.panel->reward2Text = p.reward2;
        return p;
    }
    // Runs past a quick video's countdown and the reload after it.
    void watch() { frames(60); }
    // Reads the stored total rather than a label. A missing key counts as 0, which the healing
    // test relies on.
    static int coins() { return sb::Preferences::get().getInt("Coins"); }
};

// Counts what the adapter asks of AppLovin; nothing ever loads.
struct CountingAppLovin : sb::AppLovinNetwork {
    // Counts requests, not successes, since this network never reports a video as ready.
    int rewardedLoads = 0;
    void setSdkKey(const std::string&) override {}
    void initialize() override {}
    void setEventReceiver(const std::string&) override {}
    void preloadInterstitial() override {}
    bool hasPreloadedInterstitial() override { return false; }
    void showInterstitial() override {}
    void loadRewardedVideo() override { ++rewardedLoads; }
    bool isRewardedVideoReady() override { return false; }
    void showRewardedVideo() override {}
    void showBanner(sb::AppLovinBannerX, sb::AppLovinBannerY) override {}
    void hideBanner() override {}
};

class RewardedVideoTest : public testing::Test, public RewardWorld {
protected:
    // Preferences outlive each test's world, so they are cleared on both sides of a test. Without
    // this, a total left by another test would break checks such as the exact 300 in the next but
    // one method.
    void SetUp() override { sb::Preferences::get().deleteAll(); }
    void TearDown() override { sb::Preferences::get().deleteAll(); }
};

// Each row starts from 50 stored coins, watches its videos one after another and then compares the
// store, the label and the progress text.
TEST_F(RewardedVideoTest, CoinOffersPayPerWatchedVideo) {
    struct Case {
        const char* name;
        int offer, videos, coinsAdded;
        const char* progress;  // offer 2's label afterwards
    };
    // Offer 1 pays 300 per video, so two videos end at 50 + 600 = 650. Offer 2 pays 1000 at the
    // third video and begins again at 0, so a fourth leaves "1 / 3" and the total at 1050.
    const Case cases[] = {
        {"offer 1, one video", 1, 1, 300, "0 / 3"},
        {"offer 1, two videos", 1, 2, 600, "0 / 3"},
        {"offer 2, two videos pay nothing", 2, 2, 0, "2 / 3"},
        {"offer 2, the third pays once", 2, 3, 1000, "0 / 3"},
        {"offer 2, four videos", 2, 4, 1000, "1 / 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again for each row, because SetUp runs once for the whole table and the previous
        // row's payout is still stored.
        sb::Preferences::get().setInt("Coins", 50);
        RewardWorld t;
        t.start({});
        t.loaded();
        Panel p = t.coinPanel();
        EXPECT_EQ(p.coins->text(), "50");
        // The row before may have ended at "2 / 3"; a new panel in a new world still begins at 0,
        // unlike the stored coins.
        EXPECT_EQ(p.reward2->text(), "0 / 3");
        for (int i = 0; i < c.videos; ++i) {
            if (c.offer == 1) p.panel->RewardCoinPack1();
            else p.panel->RewardCoinPack2();
            // AppLovin has a video loaded as well, so this also pins down that Vela comes first.
            // Stopping here keeps a video that never showed from being taken for an unpaid one.
            ASSERT_EQ(t.showing(), "Vela") << "video " << i;
            // The 60 frames last 2 s, enough for the 1 s video and the 0.1 s load that makes the
            // next one ready for the following round.
            t.watch();
        }
        EXPECT_EQ(coins(), 50 + c.coinsAdded);
        EXPECT_EQ(p.coins->text(), std::to_string(50 + c.coinsAdded));
        EXPECT_EQ(p.reward2->text(), c.progress);
    }
}

TEST_F(RewardedVideoTest, OfferOnePaysIntoBothCoinLabels) {
    start({});
    loaded();
    Panel p = coinPanel();
    p.panel->RewardCoinPack1();
    watch();
    EXPECT_EQ(coins(), 300);
    EXPECT_EQ(p.coins->text(), "300");
    EXPECT_EQ(p.menuCoins->text(), "300");
}

// Health goes from 50 to 150, which stays below the maximum of 200, so a cap cannot hide the size
// of the heal.
TEST_F(RewardedVideoTest, AVideoDuringALevelHealsInsteadOfPaying) {
    // Only AppLovin has a video: its reward arrives as an event message.
    start({.velaRewarded = false});
    HealthSystem* health;
    {
        sb::World::BuildScope build(world);
        sb::SceneObject* player = world.create("Player");
        player->setTag("Player");
        health = player->add<HealthSystem>();
        health->MaxHp = 200;
        health->CurrentHp = 50;
        world.create("PlayerBar")->add<UIHUDHealthBar>()->isPlayer = true;
        world.create("EnemyBar")->add<UIHUDHealthBar>();
    }
    Panel p = coinPanel();
    p.panel->currentReward = 1;  // a coin offer was open when the level started
    loaded();
    // The countdown and the reward must therefore both get through watch() while game time stands
    // still.
    world.time().timeScale = 0;  // the offer pauses the game
    ASSERT_TRUE(RewardedVideoFlow::Show(world, "HUD", {}));
    // The exact list also shows that Vela, which had nothing to offer, leaves no record of an
    // attempt.
    EXPECT_EQ(attempts(), std::vector<std::string>{"AppLovin:shown"});
    EXPECT_EQ(showing(), "AppLovin");
    watch();
    EXPECT_EQ(health->CurrentHp, 150);
    EXPECT_EQ(coins(), 0);
    EXPECT_TRUE(log.contains("Reward Received"));
}

// Every failure used to reset the count while the menu scene was up, so a video that
// never filled was asked for again and again.
TEST_F(RewardedVideoTest, FailedLoadsAreRetriedAHundredTimesAtMost) {
    // The loads made at the start run on the simulated network; the counting one is put in
    // afterwards, so its count begins at 0.
    start({});
    loaded();
    Lovin_Vo* lovin = world.findActive<Lovin_Vo>();
    CountingAppLovin applovin;
    world.service<sb::AdNetworks>()->applovin = &applovin;
    // The first 100 failures each ask for another load; the 101st asks for none and logs the
    // single message counted below.
    for (int i = 0; i < 101; ++i) lovin->onAppLovinEventReceived("LOADFAILED");
    EXPECT_EQ(applovin.rewardedLoads, 100);
    EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                            [](const sb::LogLine& l) { return l.text.find("no more reloads") != std::string::npos; }),
              1);
    lovin->onAppLovinEventReceived("HIDDENINTER");
    lovin->onAppLovinEventReceived("LOADFAILED");
    EXPECT_EQ(applovin.rewardedLoads, 100) << "other messages do not reopen the reloads";
    lovin->onAppLovinEventReceived("LOADEDREWARDED");
    lovin->onAppLovinEventReceived("LOADFAILED");
    EXPECT_EQ(applovin.rewardedLoads, 101) << "a video that loaded starts the count again";
    // The counting network is a local that ends before the fixture's world does, so the world must
    // not keep a pointer to it.
    world.service<sb::AdNetworks>()->applovin = nullptr;
}

// The volume used to come back at 1 even with sound switched off.
TEST_F(RewardedVideoTest, AnAppLovinAdvertMutesThenGivesBackTheSwitchedVolume) {
    // The 0 stands for sound switched off; with 1 alone, a restore to a fixed full volume would go
    // unnoticed.
    for (float before : {1.0f, 0.0f}) {
        SCOPED_TRACE(before);
        RewardWorld t;
        t.start({.applovin = true});
        t.loaded();
        t.listener.setVolume(before);
        auto* n = t.world.service<sb::AdNetworks>();
        ASSERT_TRUE(n->applovin->hasPreloadedInterstitial());
        // Shown straight through the network, so the muting has to come from what listens to it
        // and not from the code that asked for the advert.
        n->applovin->showInterstitial();
        t.frames(2);
        EXPECT_EQ(t.listener.volume(), 0) << "muted while shown";
        // With the two frames before, the advert has been up for about 1.07 s, longer than the
        // unit's controlAfter of 0.5 s, when it is closed.
        t.frames(30);
        ASSERT_TRUE(t.ads->close());
        t.frames(2);
        EXPECT_EQ(t.listener.volume(), before);
    }
}

// Here the listener is paused and resumed, where the AppLovin advert changes its volume. "Static"
// is one of the places start() caches, without which Chartboost would have nothing to show there.
TEST_F(RewardedVideoTest, AChartboostInterstitialPausesSoundUntilClosed) {
    start({.chartboost = true});
    {
        sb::World::BuildScope build(world);
        world.create("Listeners")->add<ChartBoostListeners>();
    }
    loaded();
    ads->showInterstitial(std::string("Static"));
    frames(2);
    EXPECT_TRUE(listener.paused());
    EXPECT_TRUE(log.contains("didDisplayInterstitial: Static"));
    frames(30);
    ASSERT_TRUE(ads->close());
    frames(2);
    EXPECT_FALSE(listener.paused());
}

// Readiness is asserted before the switch is turned off, so the later false comes from the switch
// and not from a video that had not loaded.
TEST_F(RewardedVideoTest, WithAdvertsOffNoVideoIsOfferedOrShown) {
    start({});
    loaded();
    ASSERT_TRUE(RewardedVideoFlow::AnyReady(world));
    AdConfig::of(world).adsEnabled = false;
    EXPECT_FALSE(RewardedVideoFlow::AnyReady(world));
    Panel p = coinPanel();
    p.panel->RewardCoinPack1();
    ShowAds_Vo* buttons;
    {
        sb::World::BuildScope build(world);
        buttons = world.create("Buttons")->add<ShowAds_Vo>();
    }
    // The coin offer and both buttons are tried before the one check at the end, so an advert
    // opened by any of them would still be showing.
    buttons->ShowRewardedAd();
    buttons->AdMobInterstitial();
    EXPECT_EQ(showing(), "none");
}

}  // namespace

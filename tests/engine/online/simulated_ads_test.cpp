#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/online/simulated_ads.h"
#include "support/temp_folder.h"

using namespace sb;

namespace {

struct EventReceiver : Component {
    std::vector<std::string> texts;
    template <class Visit> void fields(Visit&) {}
    void received(const std::string& text) { texts.push_back(text); }
};
[[maybe_unused]] static const auto receiverType =
    registerComponent<EventReceiver>("AdsTestEventReceiver").answers(kAppLovinEventMessage, &EventReceiver::received);

SimulatedAdUnit unit(SimulatedEnd end, bool rewarded = false) {
    SimulatedAdUnit u;
    u.end = end;
    u.rewarded = rewarded;
    u.loadSeconds = 0.5f;
    u.controlAfter = 1;
    u.seconds = rewarded ? 2 : 0;
    return u;
}

struct AdsTest : ::testing::Test {
    World world;
    std::vector<std::string> log;
    static constexpr float kFrame = 0.1f;

    void frames(int n) { world.runFrames(n, kFrame); }
};

TEST_F(AdsTest, AdMobInterstitialLoadsShowsAndCloses) {
    SimulatedAdsConfig config;
    config.admobInterstitial = unit(SimulatedEnd::Player);
    SimulatedAds ads(world, config);
    auto inter = ads.createInterstitial("unit-1");
    inter->events.onAdLoaded.subscribe([&] { log.push_back("loaded"); });
    inter->events.onAdOpening.subscribe([&] { log.push_back("opening"); });
    inter->events.onAdClosed.subscribe([&] { log.push_back("closed"); });
    inter->loadAd({});
    frames(4);
    EXPECT_FALSE(inter->isLoaded()) << "a load takes its time";
    frames(2);
    ASSERT_TRUE(inter->isLoaded());
    EXPECT_EQ(log, std::vector<std::string>{"loaded"});

    inter->show();
    EXPECT_TRUE(ads.placeholder().showing);
    EXPECT_EQ(ads.placeholder().network, "AdMob");
    EXPECT_EQ(ads.placeholder().kind, AdPlaceholder::Kind::Interstitial);
    EXPECT_FALSE(inter->isLoaded()) << "a shown advert is used up";
    EXPECT_EQ(log.size(), 1u) << "no event inside the call";
    frames(1);
    EXPECT_EQ(log.back(), "opening");
    EXPECT_FALSE(ads.close()) << "the close control comes after a while";
    frames(10);
    EXPECT_TRUE(ads.placeholder().showing) << "waits for the player";
    EXPECT_TRUE(ads.placeholder().canClose);
    EXPECT_TRUE(ads.close());
    EXPECT_FALSE(ads.placeholder().showing);
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"loaded", "opening", "closed"}));
}

TEST_F(AdsTest, AdMobEndsAndFailuresGiveTheirEvents) {
    struct Case {
        const char* name;
        SimulatedAdUnit unit;
        std::vector<std::string> events;
    };
    SimulatedAdUnit empty = unit(SimulatedEnd::Player);
    empty.fills = false;
    empty.failMessage = "No fill";
    SimulatedAdUnit timed = unit(SimulatedEnd::Player);
    timed.seconds = 2;
    const Case cases[] = {
        {"no fill", empty, {"failed: No fill"}},
        {"clicked", unit(SimulatedEnd::Click), {"loaded", "opening", "left", "closed"}},
        {"closes itself", unit(SimulatedEnd::Finish), {"loaded", "opening", "closed"}},
        {"player away, timed", timed, {"loaded", "opening", "closed"}},
        {"show fails", unit(SimulatedEnd::Fail), {"loaded"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        SimulatedAdsConfig config;
        config.admobInterstitial = c.unit;
        SimulatedAds ads(w, config);
        std::vector<std::string> seen;
        auto inter = ads.createInterstitial("u");
        inter->events.onAdLoaded.subscribe([&] { seen.push_back("loaded"); });
        inter->events.onAdFailedToLoad.subscribe([&](const std::string& m) { seen.push_back("failed: " + m); });
        inter->events.onAdOpening.subscribe([&] { seen.push_back("opening"); });
        inter->events.onAdLeavingApplication.subscribe([&] { seen.push_back("left"); });
        inter->events.onAdClosed.subscribe([&] { seen.push_back("closed"); });
        inter->loadAd({});
        w.runFrames(6, kFrame);
        inter->show();
        w.runFrames(40, kFrame);
        EXPECT_EQ(seen, c.events);
        EXPECT_FALSE(ads.placeholder().showing);
    }
}

TEST_F(AdsTest, AdMobBannerStateAndObjectsThatOutliveTheNetwork) {
    auto ads = std::make_unique<SimulatedAds>(world);
    auto banner = ads->createBanner("b", AdMobSize::SmartBanner, AdMobPosition::Top);
    int loaded = 0;
    banner->events.onAdLoaded.subscribe([&] { ++loaded; });
    banner->loadAd({});
    frames(6);
    EXPECT_EQ(loaded, 1);
    auto shown = ads->banners();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].network, "AdMob");
    EXPECT_TRUE(shown[0].visible);
    EXPECT_EQ(shown[0].position, "Top");
    EXPECT_EQ(shown[0].size, "SmartBanner");
    banner->hide();
    EXPECT_FALSE(ads->banners()[0].visible);
    banner->destroy();
    banner->show();
    EXPECT_FALSE(ads->banners()[0].visible);

    auto inter = ads->createInterstitial("i");
    ads.reset();
    inter->loadAd({});  // the game keeps its ad objects class-wide; they must stay harmless
    inter->show();
    EXPECT_FALSE(inter->isLoaded());
    frames(6);
}

TEST_F(AdsTest, ChartboostCachesShowsAndAsksBeforeDisplay) {
    SimulatedAdsConfig config;
    config.chartboostInterstitial = unit(SimulatedEnd::Player);
    SimulatedAdUnit none = unit(SimulatedEnd::Player);
    none.fills = false;
    none.failMessage = "No ad found";
    config.chartboostLocations["MainMenuStart"] = none;
    SimulatedAds ads(world, config);
    ChartboostNetwork& cb = ads;
    bool allow = true;
    cb.didCacheInterstitial.subscribe([&](const std::string& l) { log.push_back("cache " + l); });
    cb.didFailToLoadInterstitial.subscribe([&](const std::string& l, const std::string& e) { log.push_back("fail " + l + ": " + e); });
    cb.shouldDisplayInterstitial.subscribe([&](const std::string& l, bool& answer) {
        log.push_back("should " + l);
        answer = allow;
    });
    cb.didDisplayInterstitial.subscribe([&](const std::string& l) { log.push_back("display " + l); });
    cb.didDismissInterstitial.subscribe([&](const std::string& l) { log.push_back("dismiss " + l); });
    cb.didCloseInterstitial.subscribe([&](const std::string& l) { log.push_back("close " + l); });

    cb.showInterstitial("Static");
    cb.cacheInterstitial("Static");
    cb.cacheInterstitial("MainMenuStart");
    EXPECT_FALSE(cb.hasInterstitial("Static"));
    frames(6);
    EXPECT_TRUE(cb.hasInterstitial("Static"));
    EXPECT_FALSE(cb.hasInterstitial("MainMenuStart"));
    EXPECT_FALSE(cb.hasInterstitial("GameLoopEnd"));

    allow = false;
    cb.showInterstitial("Static");
    frames(1);
    EXPECT_FALSE(ads.placeholder().showing);
    EXPECT_TRUE(cb.hasInterstitial("Static")) << "a refused display keeps the advert";

    allow = true;
    cb.showInterstitial("Static");
    frames(1);
    EXPECT_TRUE(ads.placeholder().showing);
    EXPECT_EQ(ads.placeholder().location, "Static");
    EXPECT_FALSE(cb.hasInterstitial("Static"));
    frames(10);
    EXPECT_TRUE(ads.close());
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"fail Static: No interstitial cached", "cache Static",
                                             "fail MainMenuStart: No ad found", "should Static", "should Static",
                                             "display Static", "dismiss Static", "close Static"}));
}

struct AdsAppLovin : AdsTest {
    EventReceiver* receiver = nullptr;
    void SetUp() override { receiver = world.create("LovinReceiver")->add<EventReceiver>(); }
};

TEST_F(AdsAppLovin, RewardedVideoMessagesInOrderByHowItEnds) {
    struct Case {
        const char* name;
        SimulatedEnd end;
        bool pressSkip;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"watched", SimulatedEnd::Player, false,
         {"LOADEDREWARDED", "DISPLAYEDINTER", "VIDEOBEGAN", "VIDEOSTOPPED", "REWARDAPPROVEDINFO|25|coins", "HIDDENINTER"}},
        {"skipped by the player", SimulatedEnd::Player, true,
         {"LOADEDREWARDED", "DISPLAYEDINTER", "VIDEOBEGAN", "VIDEOSTOPPED", "HIDDENINTER"}},
        {"skipped by script", SimulatedEnd::Skip, false,
         {"LOADEDREWARDED", "DISPLAYEDINTER", "VIDEOBEGAN", "VIDEOSTOPPED", "HIDDENINTER"}},
        {"fails", SimulatedEnd::Fail, false, {"LOADEDREWARDED", "DISPLAYFAILEDINTER"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        receiver->texts.clear();
        SimulatedAdsConfig config;
        config.applovinRewarded = unit(c.end, true);
        config.applovinRewarded.reward = 25;
        SimulatedAds ads(world, config);
        AppLovinNetwork& al = ads;
        al.setSdkKey("key");
        al.initialize();
        al.setEventReceiver("LovinReceiver");
        al.loadRewardedVideo();
        frames(6);
        ASSERT_TRUE(al.isRewardedVideoReady());
        al.showRewardedVideo();
        EXPECT_FALSE(al.isRewardedVideoReady());
        if (c.end != SimulatedEnd::Fail) {
            EXPECT_EQ(ads.placeholder().kind, AdPlaceholder::Kind::RewardedVideo);
            EXPECT_FLOAT_EQ(ads.placeholder().remaining, 2.0f);
        }
        frames(5);
        if (c.end == SimulatedEnd::Player) {
            EXPECT_NEAR(ads.placeholder().remaining, 1.5f, 1e-3);
            EXPECT_FALSE(ads.placeholder().canSkip);
        }
        frames(6);
        if (c.pressSkip) {
            EXPECT_TRUE(ads.placeholder().canSkip);
            EXPECT_TRUE(ads.skip());
            EXPECT_FALSE(ads.close()) << "a video offers skip, not close";
        }
        frames(20);
        EXPECT_FALSE(ads.placeholder().showing);
        EXPECT_EQ(receiver->texts, c.texts);
    }
}

TEST_F(AdsAppLovin, InterstitialLoadFailuresAndConfiguredTexts) {
    SimulatedAdsConfig config;
    config.applovinInterstitial = unit(SimulatedEnd::Finish);
    config.applovinRewarded = unit(SimulatedEnd::Player, true);
    config.applovinRewarded.fills = false;
    config.applovinMessages["interstitialLoaded"] = "";  // not sent
    config.applovinMessages["hidden"] = "GONE";
    SimulatedAds ads(world, config);
    AppLovinNetwork& al = ads;
    al.loadRewardedVideo();  // before initialising, and nobody listens yet
    frames(1);
    al.initialize();
    al.setEventReceiver("LovinReceiver");
    EXPECT_TRUE(receiver->texts.empty());
    al.loadRewardedVideo();
    al.preloadInterstitial();
    frames(6);
    EXPECT_FALSE(al.isRewardedVideoReady());
    EXPECT_TRUE(al.hasPreloadedInterstitial());
    al.showInterstitial();
    frames(20);
    EXPECT_EQ(receiver->texts, (std::vector<std::string>{"LOADFAILED", "DISPLAYEDINTER", "GONE"}));

    al.showBanner(AppLovinBannerX::Center, AppLovinBannerY::Bottom);
    EXPECT_TRUE(ads.banners().back().visible);
    EXPECT_EQ(ads.banners().back().position, "Center,Bottom");
    al.hideBanner();
    EXPECT_FALSE(ads.banners().back().visible);

    LogCapture capture;
    al.setEventReceiver("Nobody");
    al.preloadInterstitial();
    al.showInterstitial();
    frames(20);
    EXPECT_TRUE(capture.containsError("AppLovin: no active receiver 'Nobody'"));
}

TEST_F(AdsTest, VelaPlacementsReadyAfterInitialiseAndReportResultsLater) {
    SimulatedAdsConfig config;
    config.velaPlacements = {{"video", unit(SimulatedEnd::Skip, true)}, {"rewardedVideo", unit(SimulatedEnd::Player, true)}};
    SimulatedAds ads(world, config);
    VelaNetwork& vela = ads;
    std::vector<VelaShowResult> results;
    auto record = [&](VelaShowResult r) { results.push_back(r); };

    vela.show("rewardedVideo", record);
    EXPECT_TRUE(results.empty()) << "results never come inside the call";
    frames(1);
    EXPECT_EQ(results, std::vector<VelaShowResult>{VelaShowResult::Failed});
    EXPECT_FALSE(vela.isReady());

    vela.initialize("game-1", false);
    EXPECT_TRUE(vela.isInitialized());
    frames(6);
    EXPECT_TRUE(vela.isReady());
    EXPECT_TRUE(vela.isReady("rewardedVideo"));
    EXPECT_FALSE(vela.isReady("unknown"));

    vela.show("rewardedVideo", record);
    vela.show({}, record);  // one advert at a time
    frames(1);
    EXPECT_EQ(results.back(), VelaShowResult::Failed);
    EXPECT_TRUE(vela.isReady()) << "the refused placement keeps its advert";
    frames(25);
    EXPECT_EQ(results.back(), VelaShowResult::Finished);

    vela.show({}, record);
    frames(25);
    EXPECT_EQ(results.back(), VelaShowResult::Skipped);
    EXPECT_EQ(results.size(), 4u);
    frames(6);
    EXPECT_TRUE(vela.isReady()) << "a placement loads again after a show";

    LogCapture capture;
    SimulatedAds other(world);
    static_cast<VelaNetwork&>(other).initialize("", false);
    EXPECT_FALSE(static_cast<VelaNetwork&>(other).isInitialized());
    EXPECT_TRUE(capture.containsError("Vela: initialise needs a game id"));
}

TEST_F(AdsTest, PlaceholdersRunOnRealTimeWhileTheGameIsPaused) {
    SimulatedAdsConfig config;
    config.velaPlacements = {{"rewardedVideo", unit(SimulatedEnd::Player, true)}};
    SimulatedAds ads(world, config);
    VelaNetwork& vela = ads;
    vela.initialize("g", false);
    frames(6);
    world.time().timeScale = 0;
    std::optional<VelaShowResult> result;
    vela.show("rewardedVideo", [&](VelaShowResult r) { result = r; });
    frames(25);
    EXPECT_EQ(result, VelaShowResult::Finished);
}

TEST_F(AdsTest, InstallServesAllNetworksFromTheShippedContent) {
    LogCapture capture;
    SimulatedAds& ads = SimulatedAds::install(world);
    EXPECT_TRUE(capture.errors().empty()) << capture.errors().front();
    AdNetworks* n = world.service<AdNetworks>();
    ASSERT_TRUE(n);
    EXPECT_EQ(n->admob, static_cast<AdMobNetwork*>(&ads));
    EXPECT_EQ(n->vela, static_cast<VelaNetwork*>(&ads));
    ASSERT_TRUE(n->listener);
    n->listener->setVolume(0);
    n->listener->setPaused(true);
    EXPECT_EQ(n->listener->volume(), 0);
    EXPECT_TRUE(n->listener->paused());
    EXPECT_EQ(ads.config().chartboostLocations.at("MainMenuStart").fills, false);
    EXPECT_EQ(ads.config().velaDefaultPlacement, "video");
}

TEST(AdsConfig, BadFilesNameTheFileAndThePlace) {
    test::TempFolder dir;
    std::string path = (dir.path / "ads.json").string();
    struct Case {
        const char* text;
        const char* error;
    };
    for (Case c : {Case{"{", "ads.json: malformed JSON at line 1"},
                   Case{R"({"Admob": {}})", "ads.json: /Admob: unknown field \"Admob\""},
                   Case{R"({"AdMob": {"banner": {"fills": "yes"}}})", "ads.json: /AdMob/banner/fills: expected true or false, got \"yes\""},
                   Case{R"({"AppLovin": {"rewardedVideo": {"end": "later"}}})",
                        "ads.json: /AppLovin/rewardedVideo/end: expected one of player, finish, skip, click, fail, got \"later\""},
                   Case{R"({"Vela": {"placements": {"video": {"loadSeconds": -1}}}})",
                        "ads.json: /Vela/placements/video/loadSeconds: expected a number of seconds, 0 or more, got -1"},
                   Case{R"({"AppLovin": {"messages": {"shown": "X"}}})", "ads.json: /AppLovin/messages/shown: unknown field \"shown\""}}) {
        SCOPED_TRACE(c.text);
        std::ofstream(path) << c.text;
        SimulatedAdsConfig config;
        std::string error;
        EXPECT_FALSE(loadSimulatedAdsConfig(path, config, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_TRUE(config.admobBanner.fills) << "a bad file changes nothing";
    }
    std::ofstream(path) << R"({"Chartboost": {"interstitial": {"loadSeconds": 2}, "locations": {"Static": {"fills": false}}}})";
    SimulatedAdsConfig config;
    std::string error;
    ASSERT_TRUE(loadSimulatedAdsConfig(path, config, error)) << error;
    EXPECT_EQ(config.chartboostLocations.at("Static").loadSeconds, 2.0f) << "a location starts from the network's unit";
    EXPECT_FALSE(config.chartboostLocations.at("Static").fills);
}

}  // namespace

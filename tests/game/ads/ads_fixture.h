#pragma once
// A headless world with the simulated networks (short loads, fills chosen per test),
// the ad configuration, AdMob and AppLovin adapters, and an online checker whose
// pings the test answers.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/online/app_services.h"
#include "engine/online/remote_config.h"
#include "engine/online/simulated_ads.h"
#include "game/ads/ad_config.h"
#include "game/ads/ad_history.h"
#include "game/ads/admob_vo.h"
#include "game/ads/ads_caller_vo.h"
#include "game/ads/ads_ids_vo.h"
#include "game/ads/check_internet_connectivity_nq.h"
#include "game/ads/data_vo.h"
#include "game/ads/lovin_vo.h"
#include "support/temp_folder.h"

namespace sbtest {

struct Fills {
    bool admob = false, chartboost = false, vela = false, applovin = false;
    bool rewarded = true, velaRewarded = true;  // AppLovin's and Vela's videos
};

inline sb::SimulatedAdUnit quickUnit(bool fills, bool rewarded = false) {
    sb::SimulatedAdUnit u;
    u.fills = fills;
    u.loadSeconds = 0.1f;
    u.controlAfter = 0.5f;
    u.rewarded = rewarded;
    u.seconds = rewarded ? 1 : 0;
    return u;
}

struct AdsWorld {
    sb::World world;
    sb::LogCapture log;
    sb::test::TempFolder folder;
    sb::SimulatedAds* ads = nullptr;
    sb::StoredListenerControl listener;
    CheckInternetConnectivity_Nq* checker = nullptr;
    std::vector<std::shared_ptr<sb::PingResult>> pings;  // asked for, in order
    float pingMs = 20;        // the reply time of pings answered at once
    bool answerAtOnce = true; // else the test answers pings itself

    static constexpr float kFrame = 1.0f / 30.0f;

    // Makes the networks and adapters; `remote` is the remote configuration's JSON.
    void start(Fills f, const std::string& remote = "{}") {
        sb::SimulatedAdsConfig c;
        c.admobBanner = quickUnit(true);
        c.admobInterstitial = quickUnit(f.admob);
        c.chartboostInterstitial = quickUnit(f.chartboost);
        c.applovinInterstitial = quickUnit(f.applovin);
        c.applovinRewarded = quickUnit(f.rewarded, true);
        c.velaPlacements = {{"video", quickUnit(f.vela)}, {"rewardedVideo", quickUnit(f.velaRewarded, true)}};
        ads = &sb::SimulatedAds::install(world, c, &listener);
        // Chartboost shows only what was cached first, as the game does at start.
        for (const char* l : {"MainMenuEnd", "MainMenuStart", "Static", "GameLoopEnd"}) ads->cacheInterstitial(l);
        sb::AppServices::of(world).setReachability([] { return true; });
        std::string file = folder.str() + "/remote.json";
        std::ofstream(file) << remote;
        std::string error;
        ASSERT_TRUE(sb::RemoteConfig::of(world).startFromFile(file, error)) << error;

        sb::World::BuildScope build(world);
        sb::SceneObject* o = world.create("Ads");
        checker = o->add<CheckInternetConnectivity_Nq>();
        checker->pinger = [this](const std::string&, float) {
            auto r = std::make_shared<sb::PingResult>();
            if (answerAtOnce) *r = {true, true, pingMs, "tcp", {}};
            pings.push_back(r);
            return sb::Ping(r);
        };
        AdsIds_Vo* ids = o->add<AdsIds_Vo>();
        ids->adAppId = "app";
        ids->adMobInterstitial = "inter";
        ids->velaGameId = "game";
        ids->applovinSdkKey = "key";
        o->add<AdMob_Vo>();
        o->add<Lovin_Vo>();
        o->add<Data_Vo>();
    }

    void frames(int n) { world.runFrames(n, kFrame); }
    void loaded() { frames(10); }  // every load of quickUnit has ended

    AdsCallerVo* caller(AdsCallerVo::AdLocation where, bool active = false) {
        sb::World::BuildScope build(world);
        sb::SceneObject* o = world.create("Caller");
        o->setActive(active);
        AdsCallerVo* c = o->add<AdsCallerVo>();
        c->adLocation = where;
        return c;
    }
    // Enables the caller again, as its place being shown again does.
    void visit(AdsCallerVo* c) {
        c->object().setActive(false);
        c->object().setActive(true);
        frames(1);
    }

    // "network:result" per attempt, in order.
    std::vector<std::string> attempts() const {
        std::vector<std::string> out;
        if (auto* h = world.service<AdHistory>())
            for (const AdRecord& r : h->records) out.push_back(r.network + ":" + r.result);
        return out;
    }
    void clearAttempts() {
        if (auto* h = world.service<AdHistory>()) h->records.clear();
    }
    std::string showing() const { return ads->placeholder().showing ? ads->placeholder().network : "none"; }
};

class AdsFixture : public testing::Test, public AdsWorld {};

}  // namespace sbtest

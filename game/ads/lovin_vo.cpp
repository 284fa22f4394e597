/*
 * Starts AppLovin when adverts are on and turns its text events into game effects. awake names
 * this object as the receiver, after which events arrive as the registered message, and the
 * handler tests the same string against each case in turn. Muting and unmuting share a flag and a
 * saved volume, so the event that starts an advert and the one that ends it have to reach this
 * same component.
 */
#include "game/ads/lovin_vo.h"

#include <algorithm>
#include <memory>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/online/ad_networks.h"
#include "engine/online/app_services.h"
#include "game/ads/ad_config.h"
#include "game/ads/data_vo.h"

[[maybe_unused]] static const auto lovinType = sb::registerComponent<Lovin_Vo>("Lovin_Vo").answers(
    sb::kAppLovinEventMessage, &Lovin_Vo::onAppLovinEventReceived);

namespace {

struct LovinKey {
    std::string key;
};

sb::AdNetworks* networks(sb::World& w) { return w.service<sb::AdNetworks>(); }

}  // namespace

std::string& Lovin_Vo::sdkKey(sb::World& world) {
    if (auto* k = world.service<LovinKey>()) return k->key;
    return world.setService(std::make_unique<LovinKey>()).key;
}

void Lovin_Vo::awake() {
    object().setKeepOnSceneLoad(true);
    sb::AdNetworks* n = networks(world());
    if (!n || !n->applovin || !AdConfig::of(world()).adsEnabled) return;
    sb::AppLovinNetwork& a = *n->applovin;
    // The key is handed over before initialize, so whoever sets it has to do so before this awake
    // runs.
    a.setSdkKey(sdkKey(world()));
    a.initialize();
    a.loadRewardedVideo();
    a.setEventReceiver(object().name());
    a.preloadInterstitial();
}

void Lovin_Vo::mute() {
    sb::AdNetworks* n = networks(world());
    if (!n || !n->listener) return;
    // Only the first mute saves the volume. At 0.8 the first event stores 0.8; a second one before
    // the end would otherwise store 0 and leave the game silent.
    if (!muted_) volumeBefore_ = n->listener->volume();
    muted_ = true;
    n->listener->setVolume(0);
}

void Lovin_Vo::unmute() {
    sb::AdNetworks* n = networks(world());
    // With no mute before it there is no saved volume to give back, so a stray end event leaves
    // the listener alone.
    if (!n || !n->listener || !muted_) return;
    muted_ = false;
    n->listener->setVolume(volumeBefore_);
}

void Lovin_Vo::onAppLovinEventReceived(const std::string& ev) {
    sb::World& w = world();
    if (!sb::AppServices::of(w).networkReachable()) return;
    sb::AdNetworks* n = networks(w);
    sb::AppLovinNetwork* a = n ? n->applovin : nullptr;
    // Any message in the menu scene used to reset the count, so a video that never filled
    // was reloaded without end; the count now only resets when a video loads.
    if (ev == "LOADEDREWARDED") count = 0;
    if (ev.find("REWARDAPPROVEDINFO") != std::string::npos) {
        unmute();
        // Three fields need two separators. The volume is already restored when a short message is
        // turned away here.
        if (std::count(ev.begin(), ev.end(), '|') < 2) {
            sb::logError("Lovin_Vo: reward message without its three fields, nothing granted: ", ev.substr(0, 80));
            return;
        }
        Data_Vo::RewardedAdWatched(w);
        if (a) a->loadRewardedVideo();
    }
    if (ev == "DISPLAYEDINTER" || ev == "VIDEOBEGAN") {
        if (a) a->preloadInterstitial();
        mute();
    }
    if (ev == "HIDDENINTER" || ev == "VIDEOSTOPPED") unmute();
    if (ev == "LOADFAILED") {
        // Failures 1 to 100 each reload and raise count to 100; failure 101 logs and makes it 101,
        // and later ones do nothing until a video loads.
        if (count < kMaxReloads) {
            ++count;
            if (a) a->loadRewardedVideo();
        } else if (count == kMaxReloads) {
            ++count;  // said once
            sb::log("AppLovin: the rewarded video failed to load ", kMaxReloads, " times; no more reloads");
        }
    }
}

// The simulated AppLovin: interstitials, rewarded videos and a banner, reported to
// the game as text event messages.
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/online/detail/simulated_ads_impl.h"

namespace sb {

// Looks up the text and the receiver at the moment of sending, so a receiver set after the event
// was queued still gets it. A missing or empty text, or no receiver name, drops the event
// silently; a name that finds no object is logged.
void SimulatedAds::Impl::sendNow(const std::string& what, int amount) {
    auto it = self.config_.applovinMessages.find(what);
    if (it == self.config_.applovinMessages.end() || it->second.empty() || alReceiver.empty()) return;
    std::string text = it->second;
    // Replaces the first {amount} only; 8 is its length. With the default text and a reward of 10
    // the receiver gets REWARDAPPROVEDINFO|10|coins.
    if (size_t p = text.find("{amount}"); p != std::string::npos) text.replace(p, 8, std::to_string(amount));
    SceneObject* receiver = world.find(alReceiver);
    if (!receiver) {
        logError("AppLovin: no active receiver '", alReceiver, "' for the event message ", text);
        return;
    }
    receiver->send(kAppLovinEventMessage, text);
}
// Queues the event with no delay instead of calling the receiver from inside the game's own call.
void SimulatedAds::Impl::send(const std::string& what, int amount) {
    at(0, [this, what, amount] { sendNow(what, amount); });
}

void SimulatedAds::setSdkKey(const std::string& key) { impl_->alKey = key; }
void SimulatedAds::initialize() { impl_->alInitialized = true; }
void SimulatedAds::setEventReceiver(const std::string& objectName) { impl_->alReceiver = objectName; }

void SimulatedAds::preloadInterstitial() {
    Impl& s = *impl_;
    if (!s.alInitialized) return s.send("interstitialLoadFailed");
    // A second preload while one is ready or under way is ignored and brings no event of its own.
    if (s.alInterReady || s.alInterLoading) return;
    s.alInterLoading = true;
    // Fixed when the load starts, so changing the config meanwhile does not alter its outcome.
    bool fills = config_.applovinInterstitial.fills;
    s.at(config_.applovinInterstitial.loadSeconds, [this, fills] {
        impl_->alInterLoading = false;
        // Set before the event goes out, so a receiver that shows the advert from inside the
        // message finds it ready.
        impl_->alInterReady = fills;
        impl_->sendNow(fills ? "interstitialLoaded" : "interstitialLoadFailed");
    });
}

bool SimulatedAds::hasPreloadedInterstitial() { return impl_->alInterReady; }

void SimulatedAds::showInterstitial() {
    Impl& s = *impl_;
    const SimulatedAdUnit& u = config_.applovinInterstitial;
    if (!s.alInterReady) return s.send("displayFailed");
    // A show uses up the loaded advert, also when the unit is set to fail; a show that beginShow()
    // refuses gives it back.
    s.alInterReady = false;
    if (u.end == SimulatedEnd::Fail) return s.send("displayFailed");
    if (!s.beginShow("AppLovin", u, {}, [this](ShowEnd how) {
            if (how == ShowEnd::Clicked) impl_->send("clicked");
            impl_->send("hidden");
        })) {
        s.alInterReady = true;
        return s.send("displayFailed");
    }
    s.send("displayed");
}

void SimulatedAds::loadRewardedVideo() {
    Impl& s = *impl_;
    if (!s.alInitialized) return s.send("rewardedLoadFailed");
    if (s.alRewardReady || s.alRewardLoading) return;
    s.alRewardLoading = true;
    bool fills = config_.applovinRewarded.fills;
    s.at(config_.applovinRewarded.loadSeconds, [this, fills] {
        impl_->alRewardLoading = false;
        impl_->alRewardReady = fills;
        impl_->sendNow(fills ? "rewardedLoaded" : "rewardedLoadFailed");
    });
}

bool SimulatedAds::isRewardedVideoReady() { return impl_->alRewardReady; }

void SimulatedAds::showRewardedVideo() {
    Impl& s = *impl_;
    // A copy, so that forcing the countdown on leaves the config as it was.
    SimulatedAdUnit u = config_.applovinRewarded;
    u.rewarded = true;
    if (!s.alRewardReady) return s.send("displayFailed");
    s.alRewardReady = false;
    if (u.end == SimulatedEnd::Fail) return s.send("displayFailed");
    int reward = u.reward;
    if (!s.beginShow("AppLovin", u, {}, [this, reward](ShowEnd how) {
            if (how == ShowEnd::Clicked) impl_->send("clicked");
            impl_->send("videoStopped");
            // Only a video that ran to its end pays: Finished gives videoStopped, rewardApproved,
            // hidden; Clicked gives clicked, videoStopped, hidden; a skip gives just videoStopped
            // and hidden.
            if (how == ShowEnd::Finished) impl_->send("rewardApproved", reward);
            impl_->send("hidden");
        })) {
        s.alRewardReady = true;
        return s.send("displayFailed");
    }
    s.send("displayed");
    s.send("videoBegan");
}

void SimulatedAds::showBanner(AppLovinBannerX x, AppLovinBannerY y) {
    // Indexed by the enum values, so the order here must match the enums.
    static const char* xs[] = {"Left", "Center", "Right"};
    static const char* ys[] = {"Top", "Center", "Bottom"};
    impl_->alBanner.visible = true;
    impl_->alBanner.position = std::string(xs[int(x)]) + "," + ys[int(y)];
}

void SimulatedAds::hideBanner() { impl_->alBanner.visible = false; }

}  // namespace sb

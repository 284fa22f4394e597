/*
 * Runs one AdMob banner and a chain of interstitials for each world. The first component to awake
 * with adverts enabled initialises the network and requests both; after that the static operations
 * work on the shared State. An interstitial moves from the interstitial slot to shown when it is
 * displayed, and a new one is requested then and again when an advert closes. Without an AdMob
 * network the requests do nothing.
 */
#include "game/ads/admob_vo.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/ads/ad_config.h"

[[maybe_unused]] static const auto admobType = sb::registerComponent<AdMob_Vo>("AdMob_Vo");

namespace {

sb::AdMobNetwork* network(sb::World& world) {
    auto* n = world.service<sb::AdNetworks>();
    return n ? n->admob : nullptr;
}

void logEvents(sb::AdMobEvents& e, const char* kind) {
    // Each handler captures its own copy of the string, so none depends on the caller's pointer
    // later.
    const std::string k = kind;
    e.onAdLoaded.subscribe([k] { sb::log("Handle", k, "Loaded event received."); });
    e.onAdFailedToLoad.subscribe([k](const std::string& message) {
        sb::log(k == "Ad" ? "HandleFailedToReceiveAd" : "HandleInterstitialFailedToLoad",
                " event received with message: ", message);
    });
    e.onAdOpening.subscribe([k] { sb::log("Handle", k, "Opened event received"); });
    e.onAdClosed.subscribe([k] { sb::log("Handle", k, "Closed event received"); });
    e.onAdLeavingApplication.subscribe([k] { sb::log("Handle", k, "LeftApplication event received"); });
}

}  // namespace

AdMob_Vo::State& AdMob_Vo::state(sb::World& world) {
    if (auto* s = world.service<State>()) return *s;
    return world.setService(std::make_unique<State>());
}

void AdMob_Vo::awake() {
    State& s = state(world());
    object().setKeepOnSceneLoad(true);
    // With adverts off, started stays false, so a component that awakes after they are turned on
    // can still start them.
    if (s.started || !AdConfig::of(world()).adsEnabled) return;  // a later copy shares the first's adverts
    s.started = true;
    // Stored before the requests below, because createAdRequest reads it from the state.
    s.testDevice = testDeviceId;
    if (sb::AdMobNetwork* n = network(world()); n && !s.appId.empty()) n->initialize(s.appId);
    RequestBanner(world());
    RequestInterstitial(world());
}

sb::AdMobRequest AdMob_Vo::createAdRequest(sb::World& world) {
    sb::AdMobRequest r;
    if (const std::string& d = state(world).testDevice; !d.empty()) r.testDevices.push_back(d);
    return r;
}

void AdMob_Vo::RequestBanner(sb::World& world) {
    sb::AdMobNetwork* n = network(world);
    if (!n) return;
    State& s = state(world);
    if (s.bannerView) s.bannerView->destroy();
    // The game's names map one to one onto the network's.
    s.bannerView = n->createBanner(s.bannerID, sb::AdMobSize(int(s.bannerSize)), sb::AdMobPosition(int(s.bannerPosition)));
    if (!s.bannerView) return;
    // Subscribed before loadAd, so an event raised during that call is logged too.
    logEvents(s.bannerView->events, "Ad");
    s.bannerView->loadAd(createAdRequest(world));
}

void AdMob_Vo::RequestInterstitial(sb::World& world) {
    sb::AdMobNetwork* n = network(world);
    if (!n) return;
    State& s = state(world);
    // Only the advert in the waiting slot is destroyed; one on screen sits in shown and is
    // untouched.
    if (s.interstitial) s.interstitial->destroy();
    s.interstitial = n->createInterstitial(s.interstitialID);
    if (!s.interstitial) return;
    logEvents(s.interstitial->events, "Interstitial");
    // The world outlives its services' adverts; a closed one makes way for the next.
    s.interstitial->events.onAdClosed.subscribe([&world] { RequestInterstitial(world); });
    s.interstitial->loadAd(createAdRequest(world));
}

bool AdMob_Vo::IsInterstitialReady(sb::World& world) {
    State& s = state(world);
    if (s.interstitial && s.interstitial->isLoaded()) return true;
    RequestInterstitial(world);
    return false;
}

// Call this after IsInterstitialReady has returned true; here only the slot is checked, not
// whether the advert has loaded.
void AdMob_Vo::ShowInterstitial(sb::World& world) {
    State& s = state(world);
    if (!s.interstitial) return;
    // The move keeps the advert alive while it is on screen and empties the slot, so the request
    // below does not destroy it.
    s.shown = std::move(s.interstitial);
    s.shown->show();
    RequestInterstitial(world);
}

void AdMob_Vo::HideBanner(sb::World& world) {
    if (auto& b = state(world).bannerView) b->hide();
}

void AdMob_Vo::DestroyBanner(sb::World& world) {
    if (auto& b = state(world).bannerView) b->destroy();
}

/*
 * Turns button messages into advert calls. The showing operations look their network up afresh and
 * get null with adverts off, so they then start nothing; the hiding ones skip that check.
 * Interstitials are shown only when already loaded, and a Chartboost one that is missing is cached
 * for a later press. The results of Vela's rewarded videos go to the shared flow, while AppLovin's
 * rewards arrive elsewhere as event messages.
 */
#include "game/ads/show_ads_vo.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/ads/ad_config.h"
#include "game/ads/admob_vo.h"
#include "game/ads/rewarded_video_flow.h"

// The quoted names are the messages these methods answer to. Changing one cuts off whoever still
// sends the old name, although the code goes on compiling.
[[maybe_unused]] static const auto showAdsType = sb::registerComponent<ShowAds_Vo>("ShowAds_Vo")
                                                     .answers("ChartBoostMMEnd", &ShowAds_Vo::ChartBoostMMEnd)
                                                     .answers("ChartBoostGLEnd", &ShowAds_Vo::ChartBoostGLEnd)
                                                     .answers("ChartBoostStatic", &ShowAds_Vo::ChartBoostStatic)
                                                     .answers("ChartBoost", &ShowAds_Vo::ChartBoost)
                                                     .answers("AdMobBanner", &ShowAds_Vo::AdMobBanner)
                                                     .answers("AdMobInterstitial", &ShowAds_Vo::AdMobInterstitial)
                                                     .answers("HideAdMobBanner", &ShowAds_Vo::HideAdMobBanner)
                                                     .answers("DestroyAdMobBanner", &ShowAds_Vo::DestroyAdMobBanner)
                                                     .answers("ShowAppLovin", &ShowAds_Vo::ShowAppLovin)
                                                     .answers("ShowAppLovinRewarded", &ShowAds_Vo::ShowAppLovinRewarded)
                                                     .answers("ShowAppLovinBanner", &ShowAds_Vo::ShowAppLovinBanner)
                                                     .answers("HideAppLovinBanner", &ShowAds_Vo::HideAppLovinBanner)
                                                     .answers("DestroyAppLovinBanner", &ShowAds_Vo::DestroyAppLovinBanner)
                                                     .answers("ShowVela", &ShowAds_Vo::ShowVela)
                                                     .answers("ShowVelaRewardedAd", &ShowAds_Vo::ShowVelaRewardedAd)
                                                     .answers("ShowRewardedAd", &ShowAds_Vo::ShowRewardedAd)
                                                     .answers("ShowVungle", &ShowAds_Vo::ShowVungle)
                                                     .answers("VungleRewarded", &ShowAds_Vo::VungleRewarded)
                                                     .answers("EnableRewarded", &ShowAds_Vo::EnableRewarded)
                                                     .answers("EnableSimple", &ShowAds_Vo::EnableSimple);

namespace {

// With adverts off the buttons do nothing.
sb::AdNetworks* nets(sb::World& w) { return AdConfig::of(w).adsEnabled ? w.service<sb::AdNetworks>() : nullptr; }

}  // namespace

void ShowAds_Vo::start() {
    sb::AdNetworks* n = nets(world());
    // With Chartboost switched off nothing of it is ever shown: nothing to cache.
    if (!n || !n->chartboost || !AdConfig::of(world()).CB_Promotion) return;
    for (const char* l : {"MainMenuEnd", "MainMenuStart", "Static", "GameLoopEnd"}) {
        // A location that already holds an interstitial is skipped: with "Static" loaded, only the
        // other three are requested.
        if (n->chartboost->hasInterstitial(l)) continue;
        n->chartboost->cacheInterstitial(l);
        // The string_view makes this compare characters; == on two plain char pointers would
        // compare addresses.
        if (std::string_view(l) == "MainMenuStart") sb::log("Cache ChartBoost MM Start");
    }
}

// One press either shows or loads, not both: with nothing cached the first press only starts the
// load, and a later press can show what it brought.
void ShowAds_Vo::chartboostShowOrCache(const char* location) {
    sb::AdNetworks* n = nets(world());
    if (!n || !n->chartboost) return;
    if (n->chartboost->hasInterstitial(location)) n->chartboost->showInterstitial(location);
    else n->chartboost->cacheInterstitial(location);
}

void ShowAds_Vo::ChartBoostMMEnd() { chartboostShowOrCache("MainMenuEnd"); }
void ShowAds_Vo::ChartBoostGLEnd() { chartboostShowOrCache("GameLoopEnd"); }
void ShowAds_Vo::ChartBoostStatic() { chartboostShowOrCache("Static"); }

// Makes the same choice as chartboostShowOrCache, but logs each outcome, so a missing interstitial
// can be told from a shown one.
void ShowAds_Vo::ChartBoost() {
    sb::AdNetworks* n = nets(world());
    if (!n || !n->chartboost) return;
    sb::log("ChartBoost MainMenuStart");
    if (n->chartboost->hasInterstitial("MainMenuStart")) {
        n->chartboost->showInterstitial("MainMenuStart");
        sb::log("ChartBoost Shown MainMenuStart");
    } else {
        sb::log("ChartBoost not available MainMenuStart");
        n->chartboost->cacheInterstitial("MainMenuStart");
    }
}

void ShowAds_Vo::AdMobBanner() {
    if (nets(world())) AdMob_Vo::RequestBanner(world());
}

void ShowAds_Vo::AdMobInterstitial() {
    // No load is requested here, so a press before the interstitial is ready has no effect.
    if (nets(world()) && AdMob_Vo::IsInterstitialReady(world())) AdMob_Vo::ShowInterstitial(world());
}

// Hiding and destroying skip the adverts check, so a banner put up earlier can still be taken down
// after adverts are switched off.
void ShowAds_Vo::HideAdMobBanner() { AdMob_Vo::HideBanner(world()); }
void ShowAds_Vo::DestroyAdMobBanner() { AdMob_Vo::DestroyBanner(world()); }

void ShowAds_Vo::ShowAppLovin() {
    sb::AdNetworks* n = nets(world());
    // Lovin_Vo asks for the preload in its awake and again whenever an advert begins; until one
    // has arrived a press does nothing.
    if (n && n->applovin && n->applovin->hasPreloadedInterstitial()) n->applovin->showInterstitial();
}

void ShowAds_Vo::hidePanels() {
    // Each reference is tested on its own, so an object with just one panel assigned works too.
    if (simple) simple->setActive(false);
    if (rewarded) rewarded->setActive(false);
}

void ShowAds_Vo::ShowAppLovinRewarded() {
    // The panels close before the readiness check, so the press puts them away even when no video
    // can be shown.
    hidePanels();
    sb::AdNetworks* n = nets(world());
    // Nothing is paid here: the reward comes later as an event message, which Lovin_Vo answers.
    // There is no fallback to Vela.
    if (n && n->applovin && n->applovin->isRewardedVideoReady()) n->applovin->showRewardedVideo();
}

void ShowAds_Vo::ShowAppLovinBanner() {
    sb::AdNetworks* n = nets(world());
    if (n && n->applovin) n->applovin->showBanner(sb::AppLovinBannerX::Center, sb::AppLovinBannerY::Bottom);
}

void ShowAds_Vo::HideAppLovinBanner() {
    // Reads the service directly instead of through nets, so the banner can be hidden even with
    // adverts off.
    auto* n = world().service<sb::AdNetworks>();
    if (n && n->applovin) n->applovin->hideBanner();
}

void ShowAds_Vo::DestroyAppLovinBanner() {}

void ShowAds_Vo::ShowVela() {
    hidePanels();
    sb::AdNetworks* n = nets(world());
    // When Vela is not ready both panels stay closed; otherwise simple is switched back on before
    // the video starts.
    if (!n || !n->vela || !n->vela->isReady()) return;
    if (simple) simple->setActive(true);
    n->vela->show();
}

void ShowAds_Vo::ShowVelaRewardedAd() {
    hidePanels();
    if (!RewardedVideoFlow::VelaReady(world())) return;
    sb::World& w = world();
    // The lambda holds the world and not this component, so a result can still be paid if the
    // button's object goes while the video plays. The world has to outlive the video.
    w.service<sb::AdNetworks>()->vela->show(RewardedVideoFlow::kVelaPlacement,
                                            [&w](sb::VelaShowResult r) { RewardedVideoFlow::HandleShowResult(w, r); });
}

void ShowAds_Vo::ShowRewardedAd() {
    sb::World& w = world();
    // Tries either network, Vela first; the lambda is used only when a Vela video was started.
    RewardedVideoFlow::Show(w, "ShowAds_Vo", [&w](sb::VelaShowResult r) { RewardedVideoFlow::HandleShowResult(w, r); });
}

void ShowAds_Vo::ShowVungle() { hidePanels(); }
void ShowAds_Vo::VungleRewarded() { hidePanels(); }

void ShowAds_Vo::EnableRewarded() {
    if (rewarded) rewarded->setActive(true);
}

void ShowAds_Vo::EnableSimple() {
    if (simple) simple->setActive(true);
}

void ShowAds_Vo::HandleShowResult(sb::VelaShowResult result) { RewardedVideoFlow::HandleShowResult(world(), result); }

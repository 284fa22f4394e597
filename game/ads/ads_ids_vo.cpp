/*
 * Copies the ids and options set in content into the world's shared AdConfig, AdMob and AppLovin
 * state when the component awakes, and initialises Vela directly if that network exists. The
 * network order and Chartboost switch are settled first, from remote values or fixed ones.
 */
#include "game/ads/ads_ids_vo.h"

#include "engine/core/component_registry.h"
#include "engine/core/world.h"
#include "engine/online/ad_networks.h"
#include "engine/online/app_services.h"
#include "engine/online/remote_config.h"
#include "game/ads/ad_config.h"
#include "game/ads/admob_vo.h"
#include "game/ads/lovin_vo.h"

[[maybe_unused]] static const auto adsIdsType = sb::registerComponent<AdsIds_Vo>("AdsIds_Vo");

void AdsIds_Vo::awake() {
    sb::World& w = world();
    AdConfig& config = AdConfig::of(w);
    if (sb::AppServices::of(w).networkReachable()) {
        const sb::RemoteConfig& remote = sb::RemoteConfig::of(w);
        // The default for each key is its own position, so a missing AdPriority2 gives 2, and with
        // no keys at all the order equals the offline list below.
        for (int i = 0; i < int(config.AdPriority.size()); ++i)
            config.AdPriority[i] = remote.getInt("AdPriority" + std::to_string(i), i);
        config.CB_Promotion = remote.getBool("CB_promotion", false);
    } else {
        config.AdPriority = {0, 1, 2, 3, 4};
        config.CB_Promotion = false;
    }
    AdMob_Vo::State& admob = AdMob_Vo::state(w);
    admob.bannerPosition = bannerPosition;
    admob.bannerSize = bannerSize;
    admob.appId = adAppId;
    admob.bannerID = adMobBanner;
    admob.interstitialID = adMobInterstitial;
    Lovin_Vo::sdkKey(w) = applovinSdkKey;
    if (auto* n = w.service<sb::AdNetworks>(); n && n->vela) n->vela->initialize(velaGameId, false);
}

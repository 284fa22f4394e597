#pragma once
// The ad configuration, placed once in content: the networks' ids and keys, and at
// creation the network order and the Chartboost switch from the remote configuration
// (built-in defaults when offline or when a key is absent).
#include <string>

#include "engine/core/component.h"
#include "game/ads/banner_options.h"

class AdsIds_Vo : public sb::Component {
public:
    BannerPosition bannerPosition = BannerPosition::Bottom;
    BannerSize bannerSize = BannerSize::Banner;
    std::string chartboostId, chartboostSignature;
    std::string adAppId;
    std::string adMobBanner, adMobInterstitial;
    std::string applovinSdkKey;
    std::string velaGameId;

    template <class Visit> void fields(Visit& v) {
        v("bannerPosition", bannerPosition);
        v("bannerSize", bannerSize);
        v("chartboostId", chartboostId);
        v("chartboostSignature", chartboostSignature);
        v("adAppId", adAppId);
        v("adMobBanner", adMobBanner);
        v("adMobInterstitial", adMobInterstitial);
        v("applovinSdkKey", applovinSdkKey);
        v("velaGameId", velaGameId);
    }

    void awake() override;
};

#pragma once
// Advert operations for buttons: show or cache a network's interstitial, the banners,
// and rewarded videos through the shared flow. At start, with Chartboost on, it asks
// it to cache every location that has nothing yet.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/online/ad_networks.h"

class ShowAds_Vo : public sb::Component {
public:
    sb::ObjectRef simple, rewarded;  // the two panels the operations switch

    template <class Visit> void fields(Visit& v) {
        v("simple", simple);
        v("rewarded", rewarded);
    }

    void start() override;

    void ChartBoostMMEnd();
    void ChartBoostGLEnd();
    void ChartBoostStatic();
    void ChartBoost();
    void AdMobBanner();
    void AdMobInterstitial();
    void HideAdMobBanner();
    void DestroyAdMobBanner();
    void ShowAppLovin();
    void ShowAppLovinRewarded();
    void ShowAppLovinBanner();
    void HideAppLovinBanner();
    void DestroyAppLovinBanner();
    void ShowVela();
    void ShowVelaRewardedAd();
    void ShowRewardedAd();
    void ShowVungle();
    void VungleRewarded();
    void EnableRewarded();
    void EnableSimple();
    void HandleShowResult(sb::VelaShowResult result);

private:
    void chartboostShowOrCache(const char* location);
    void hidePanels();
};

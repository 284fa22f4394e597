#pragma once
// The game's side of AdMob: one banner requested at start and one interstitial that is
// always loading, loaded or showing. Its state is the world's, so the operations are
// asked of the world and any number of components share one banner and interstitial.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/online/ad_networks.h"
#include "game/ads/banner_options.h"

namespace sb { class World; }

class AdMob_Vo : public sb::Component {
public:
    // The world's AdMob state; the ids are set by AdsIds_Vo before this starts.
    struct State {
        std::shared_ptr<sb::AdMobBanner> bannerView;
        std::shared_ptr<sb::AdMobInterstitial> interstitial;
        std::shared_ptr<sb::AdMobInterstitial> shown;  // on screen: its closed event is still to come
        std::string bannerID, interstitialID, appId;
        BannerSize bannerSize = BannerSize::Banner;
        BannerPosition bannerPosition = BannerPosition::Bottom;
        std::string testDevice;  // the device that gets test adverts
        bool started = false;
    };
    static State& state(sb::World& world);

    std::string testDeviceId;  // marked in every request

    template <class Visit> void fields(Visit& v) { v("testDeviceId", testDeviceId); }

    void awake() override;

    static void RequestBanner(sb::World& world);
    static void RequestInterstitial(sb::World& world);
    static sb::AdMobRequest createAdRequest(sb::World& world);
    // False, and a new load started, when no interstitial has loaded.
    static bool IsInterstitialReady(sb::World& world);
    // Shows the loaded interstitial and starts loading the next.
    static void ShowInterstitial(sb::World& world);
    static void HideBanner(sb::World& world);
    static void DestroyBanner(sb::World& world);
};

#pragma once
// The ad networks the game's ad layer talks to, one interface each with the
// operations that layer uses. Every
// event and callback of a network arrives on the game thread, never inside the call
// that caused it. A platform build puts its real adapters behind these; the desktop
// build uses the simulated network (simulated_ads.h).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/listener_control.h"
#include "engine/core/event.h"

namespace sb {

class World;

// AdMob: a banner and interstitials, each an object with its own events.

enum class AdMobPosition { Bottom, Top, TopLeft, TopRight, BottomLeft, BottomRight, Center };
enum class AdMobSize { Banner, SmartBanner, MediumRectangle, IABBanner, Leaderboard };

struct AdMobRequest {
    std::vector<std::string> testDevices;  // device ids that get test adverts
};

struct AdMobEvents {
    Event<> onAdLoaded;
    Event<const std::string&> onAdFailedToLoad;  // the network's message
    Event<> onAdOpening;
    Event<> onAdClosed;
    Event<> onAdLeavingApplication;
};

class AdMobBanner {
public:
    virtual ~AdMobBanner() = default;
    AdMobEvents events;
    virtual void loadAd(const AdMobRequest& request) = 0;  // shown once loaded
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void destroy() = 0;  // no events after this
};

class AdMobInterstitial {
public:
    virtual ~AdMobInterstitial() = default;
    AdMobEvents events;
    virtual void loadAd(const AdMobRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;     // does nothing unless loaded; a shown advert is used up
    virtual void destroy() = 0;
};

class AdMobNetwork {
public:
    virtual ~AdMobNetwork() = default;
    virtual void initialize(const std::string& appId) = 0;
    virtual std::shared_ptr<AdMobBanner> createBanner(const std::string& unitId, AdMobSize size, AdMobPosition position) = 0;
    virtual std::shared_ptr<AdMobInterstitial> createInterstitial(const std::string& unitId) = 0;
};

// Chartboost: interstitials cached and shown at named locations.

// Handlers may set the answer to false to stop the display; it starts true.
using ChartboostQuery = Event<const std::string& /*location*/, bool& /*answer*/>;
using ChartboostLocationEvent = Event<const std::string& /*location*/>;
using ChartboostErrorEvent = Event<const std::string& /*location*/, const std::string& /*error*/>;

class ChartboostNetwork {
public:
    virtual ~ChartboostNetwork() = default;
    virtual bool hasInterstitial(const std::string& location) = 0;
    virtual void showInterstitial(const std::string& location) = 0;
    virtual void cacheInterstitial(const std::string& location) = 0;

    ChartboostErrorEvent didFailToLoadInterstitial;
    ChartboostLocationEvent didDismissInterstitial, didCloseInterstitial, didClickInterstitial, didCacheInterstitial,
        didDisplayInterstitial;
    ChartboostQuery shouldDisplayInterstitial;

    ChartboostErrorEvent didFailToLoadMoreApps;
    ChartboostLocationEvent didDismissMoreApps, didCloseMoreApps, didClickMoreApps, didCacheMoreApps, didDisplayMoreApps;
    ChartboostQuery shouldDisplayMoreApps;
    ChartboostErrorEvent didFailToRecordClick;

    ChartboostErrorEvent didFailToLoadRewardedVideo;
    ChartboostLocationEvent didDismissRewardedVideo, didCloseRewardedVideo, didClickRewardedVideo, didCacheRewardedVideo,
        didDisplayRewardedVideo;
    ChartboostQuery shouldDisplayRewardedVideo;
    Event<const std::string& /*location*/, int /*reward*/> didCompleteRewardedVideo;

    ChartboostLocationEvent didCacheInPlay;
    ChartboostErrorEvent didFailToLoadInPlay;
    Event<> didPauseClickForConfirmation;
};

// AppLovin: interstitials, a rewarded video and a banner; what happens is told by
// text messages sent to a scene object chosen by name.

enum class AppLovinBannerX { Left, Center, Right };
enum class AppLovinBannerY { Top, Center, Bottom };

// The message a receiver answers; its argument is the event text.
inline constexpr const char* kAppLovinEventMessage = "onAppLovinEventReceived";

class AppLovinNetwork {
public:
    virtual ~AppLovinNetwork() = default;
    virtual void setSdkKey(const std::string& key) = 0;
    virtual void initialize() = 0;
    virtual void setEventReceiver(const std::string& objectName) = 0;

    virtual void preloadInterstitial() = 0;
    virtual bool hasPreloadedInterstitial() = 0;
    virtual void showInterstitial() = 0;

    virtual void loadRewardedVideo() = 0;
    virtual bool isRewardedVideoReady() = 0;
    virtual void showRewardedVideo() = 0;

    virtual void showBanner(AppLovinBannerX x, AppLovinBannerY y) = 0;
    virtual void hideBanner() = 0;
};

// The Vela ad network: placements by name, each ready or not.

enum class VelaShowResult { Finished, Skipped, Failed };

class VelaNetwork {
public:
    virtual ~VelaNetwork() = default;
    virtual void initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool isInitialized() const = 0;
    // An empty name is the default placement.
    virtual bool isReady(const std::string& placement = {}) = 0;
    virtual void show(const std::string& placement = {}, std::function<void(VelaShowResult)> onResult = {}) = 0;
};

// The world's networks, as one service. Null members are networks this build lacks.
struct AdNetworks {
    AdMobNetwork* admob = nullptr;
    ChartboostNetwork* chartboost = nullptr;
    AppLovinNetwork* applovin = nullptr;
    VelaNetwork* vela = nullptr;
    AudioListenerControl* listener = nullptr;
    std::shared_ptr<void> owner;  // keeps the implementations alive
};

}  // namespace sb

#pragma once
// One stand-in for all four ad networks, for the desktop build and for tests. What
// each kind of advert does is configured per network in content (content/ads/
// simulated_networks.json): whether loads fill, how long they take, how a show
// ends and which AppLovin event texts are sent. Timers run on real time, since
// adverts show while the game is paused; events are handed out at frame starts.
//
// A shown advert is a full-screen placeholder: placeholder() tells what a drawer
// shows (which network, the countdown, whether close or skip is offered), and
// close() / skip() are what its controls call.
#include <map>
#include <memory>
#include <string>

#include "engine/online/ad_networks.h"
#include "engine/online/simulated_ads_config.h"

namespace sb {

struct AdPlaceholder {
    enum class Kind { Interstitial, RewardedVideo };
    bool showing = false;
    std::string network;       // "AdMob", "Chartboost", "AppLovin", "Vela"
    Kind kind = Kind::Interstitial;
    std::string location;      // Chartboost location or Vela placement; empty otherwise
    float elapsed = 0;         // real time on screen, s
    float remaining = 0;       // a video's countdown, s
    float length = 0;          // a video's whole length, s
    float controlIn = 0;       // until close / skip is offered, s
    bool canClose = false;     // an interstitial's close control is offered
    bool canSkip = false;      // a video's skip control is offered
};

struct SimulatedBanner {
    std::string network;       // "AdMob" or "AppLovin"
    bool visible = false;
    std::string position;      // the position's name, e.g. "Bottom" or "Center,Bottom"
    std::string size;          // AdMob's size name
};

class SimulatedAds : public AdMobNetwork, public ChartboostNetwork, public AppLovinNetwork, public VelaNetwork {
public:
    explicit SimulatedAds(World& world, SimulatedAdsConfig config = {});
    ~SimulatedAds() override;

    // Makes the simulated networks the world's AdNetworks, with a stored listener
    // unless one is given. The first form reads contentDir()/ads/simulated_networks.json.
    static SimulatedAds& install(World& world);
    static SimulatedAds& install(World& world, SimulatedAdsConfig config, AudioListenerControl* listener = nullptr);

    SimulatedAdsConfig& config() { return config_; }

    const AdPlaceholder& placeholder() const { return placeholder_; }
    // The placeholder's controls; false when the control is not offered.
    bool close();
    bool skip();
    std::vector<SimulatedBanner> banners() const;

    // AdMob
    void initialize(const std::string& appId) override;
    std::shared_ptr<AdMobBanner> createBanner(const std::string& unitId, AdMobSize size, AdMobPosition position) override;
    std::shared_ptr<AdMobInterstitial> createInterstitial(const std::string& unitId) override;
    const std::string& admobAppId() const { return admobAppId_; }

    // Chartboost
    bool hasInterstitial(const std::string& location) override;
    void showInterstitial(const std::string& location) override;
    void cacheInterstitial(const std::string& location) override;

    // AppLovin
    void setSdkKey(const std::string& key) override;
    void initialize() override;
    void setEventReceiver(const std::string& objectName) override;
    void preloadInterstitial() override;
    bool hasPreloadedInterstitial() override;
    void showInterstitial() override;
    void loadRewardedVideo() override;
    bool isRewardedVideoReady() override;
    void showRewardedVideo() override;
    void showBanner(AppLovinBannerX x, AppLovinBannerY y) override;
    void hideBanner() override;

    // Vela
    void initialize(const std::string& gameId, bool testMode) override;
    bool isInitialized() const override;
    bool isReady(const std::string& placement = {}) override;
    void show(const std::string& placement = {}, std::function<void(VelaShowResult)> onResult = {}) override;

    // Runs timers and hands out due events; the world's frame start calls this.
    void advance();

    // Opaque; named here so the ad objects handed out can point back at it.
    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    std::shared_ptr<Impl*> link_;  // ad objects hold it weakly: they may outlive this
    SimulatedAdsConfig config_;
    AdPlaceholder placeholder_;
    std::string admobAppId_;
};

}  // namespace sb

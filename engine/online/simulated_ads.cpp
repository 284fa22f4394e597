#include "engine/online/simulated_ads.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/asset_loaders.h"
#include "engine/core/log.h"
#include "engine/core/record_file.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/io/json.h"

namespace sb {

namespace {

const char* positionName(AdMobPosition p) {
    static const char* names[] = {"Bottom", "Top", "TopLeft", "TopRight", "BottomLeft", "BottomRight", "Center"};
    return names[int(p)];
}
const char* sizeName(AdMobSize s) {
    static const char* names[] = {"Banner", "SmartBanner", "MediumRectangle", "IABBanner", "Leaderboard"};
    return names[int(s)];
}

enum class ShowEnd { Finished, Closed, Skipped, Clicked };

}  // namespace

struct SimulatedAds::Impl {
    SimulatedAds& self;
    World& world;

    struct Timed {
        double due;
        uint64_t order;
        std::function<void()> fn;
    };
    std::vector<Timed> queue;
    uint64_t lastOrder = 0;

    SimulatedAdUnit showUnit;
    std::function<void(ShowEnd)> onEnd;

    std::map<std::string, bool> cbCached, cbLoading;

    bool alInitialized = false;
    std::string alKey, alReceiver;
    bool alInterReady = false, alInterLoading = false, alRewardReady = false, alRewardLoading = false;
    SimulatedBanner alBanner{"AppLovin", false, {}, {}};

    bool velaInitialized = false;
    std::map<std::string, bool> velaReady, velaLoading;

    std::vector<std::weak_ptr<SimulatedBanner>> admobBanners;

    Impl(SimulatedAds& s, World& w) : self(s), world(w) {}

    double now() const { return world.time().realtimeSinceStartup; }
    void at(double delay, std::function<void()> fn) { queue.push_back({now() + delay, ++lastOrder, std::move(fn)}); }

    bool beginShow(const char* network, const SimulatedAdUnit& unit, std::string location, std::function<void(ShowEnd)> end) {
        if (self.placeholder_.showing) return false;
        AdPlaceholder p;
        p.showing = true;
        p.network = network;
        p.kind = unit.rewarded ? AdPlaceholder::Kind::RewardedVideo : AdPlaceholder::Kind::Interstitial;
        p.location = std::move(location);
        p.remaining = unit.rewarded ? unit.seconds : 0;
        p.canClose = !unit.rewarded && unit.controlAfter <= 0;
        p.canSkip = unit.rewarded && unit.controlAfter <= 0;
        self.placeholder_ = p;
        showUnit = unit;
        onEnd = std::move(end);
        return true;
    }

    void finishShow(ShowEnd how) {
        self.placeholder_ = AdPlaceholder{};
        if (auto end = std::move(onEnd)) end(how);
    }

    void tick(float dt) {
        AdPlaceholder& p = self.placeholder_;
        if (!p.showing) return;
        const SimulatedAdUnit& u = showUnit;
        p.elapsed += dt;
        bool offered = p.elapsed >= u.controlAfter;
        bool rewarded = p.kind == AdPlaceholder::Kind::RewardedVideo;
        p.canClose = !rewarded && offered;
        p.canSkip = rewarded && offered;
        if (rewarded) p.remaining = std::max(0.0f, u.seconds - p.elapsed);
        if (offered && u.end == SimulatedEnd::Skip) return finishShow(rewarded ? ShowEnd::Skipped : ShowEnd::Closed);
        if (offered && u.end == SimulatedEnd::Click) return finishShow(ShowEnd::Clicked);
        if (rewarded && p.elapsed >= u.seconds) return finishShow(ShowEnd::Finished);
        if (!rewarded) {
            bool timed = u.end == SimulatedEnd::Finish || (u.end == SimulatedEnd::Player && u.seconds > 0);
            float after = u.end == SimulatedEnd::Finish ? std::max(u.seconds, u.controlAfter) : u.seconds;
            if (timed && p.elapsed >= after) return finishShow(ShowEnd::Finished);
        }
    }

    void run() {
        tick(world.time().unscaledDeltaTime);
        // What comes due while handing out waits for the next frame, so a handler
        // that asks again cannot spin here.
        double t = now();
        std::vector<Timed> due;
        for (auto it = queue.begin(); it != queue.end();) {
            if (it->due <= t + 1e-9) {
                due.push_back(std::move(*it));
                it = queue.erase(it);
            } else {
                ++it;
            }
        }
        std::sort(due.begin(), due.end(), [](const Timed& a, const Timed& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        for (auto& d : due) d.fn();
    }

    // AppLovin
    void sendNow(const std::string& what, int amount = 0) {
        auto it = self.config_.applovinMessages.find(what);
        if (it == self.config_.applovinMessages.end() || it->second.empty() || alReceiver.empty()) return;
        std::string text = it->second;
        if (size_t p = text.find("{amount}"); p != std::string::npos) text.replace(p, 8, std::to_string(amount));
        SceneObject* receiver = world.find(alReceiver);
        if (!receiver) {
            logError("AppLovin: no active receiver '", alReceiver, "' for the event message ", text);
            return;
        }
        receiver->send(kAppLovinEventMessage, text);
    }
    void send(const std::string& what, int amount = 0) {
        at(0, [this, what, amount] { sendNow(what, amount); });
    }

    const SimulatedAdUnit& cbUnit(const std::string& location) const {
        auto it = self.config_.chartboostLocations.find(location);
        return it != self.config_.chartboostLocations.end() ? it->second : self.config_.chartboostInterstitial;
    }

    void velaLoad(const std::string& placement) {
        auto it = self.config_.velaPlacements.find(placement);
        if (it == self.config_.velaPlacements.end() || velaLoading[placement]) return;
        velaLoading[placement] = true;
        bool fills = it->second.fills;
        at(it->second.loadSeconds, [this, placement, fills] {
            velaLoading[placement] = false;
            velaReady[placement] = fills;
        });
    }
};

namespace {

// AdMob's ad objects may outlive the simulation (the game keeps them class-wide), so
// they reach it only through a weak pointer.
struct SimLink {
    std::weak_ptr<SimulatedAds::Impl*> impl;
    SimulatedAds::Impl* get() const {
        auto p = impl.lock();
        return p ? *p : nullptr;
    }
};

class SimAdMobBanner : public AdMobBanner {
public:
    SimLink link;
    std::shared_ptr<SimulatedBanner> state = std::make_shared<SimulatedBanner>();
    bool destroyed = false, hidden = false, loaded = false;
    uint64_t generation = 0;
    std::weak_ptr<SimAdMobBanner> weakSelf;

    void loadAd(const AdMobRequest&) override {
        auto* sim = link.get();
        if (!sim || destroyed) return;
        uint64_t g = ++generation;
        const SimulatedAdUnit& u = sim->self.config().admobBanner;
        bool fills = u.fills;
        std::string message = u.failMessage;
        sim->at(u.loadSeconds, [w = weakSelf, g, fills, message] {
            auto b = w.lock();
            if (!b || b->destroyed || b->generation != g) return;
            if (fills) {
                b->loaded = true;
                b->state->visible = !b->hidden;
                b->events.onAdLoaded.raise();
            } else {
                b->events.onAdFailedToLoad.raise(message);
            }
        });
    }
    void show() override {
        hidden = false;
        state->visible = loaded && !destroyed;
    }
    void hide() override {
        hidden = true;
        state->visible = false;
    }
    void destroy() override {
        destroyed = true;
        state->visible = false;
    }
};

class SimAdMobInterstitial : public AdMobInterstitial {
public:
    SimLink link;
    bool destroyed = false, loaded = false;
    uint64_t generation = 0;
    std::weak_ptr<SimAdMobInterstitial> weakSelf;

    void loadAd(const AdMobRequest&) override {
        auto* sim = link.get();
        if (!sim || destroyed) return;
        loaded = false;
        uint64_t g = ++generation;
        const SimulatedAdUnit& u = sim->self.config().admobInterstitial;
        bool fills = u.fills;
        std::string message = u.failMessage;
        sim->at(u.loadSeconds, [w = weakSelf, g, fills, message] {
            auto i = w.lock();
            if (!i || i->destroyed || i->generation != g) return;
            i->loaded = fills;
            if (fills) i->events.onAdLoaded.raise();
            else i->events.onAdFailedToLoad.raise(message);
        });
    }
    bool isLoaded() const override { return loaded && !destroyed; }
    void show() override {
        auto* sim = link.get();
        if (!sim || !isLoaded()) return;
        const SimulatedAdUnit& u = sim->self.config().admobInterstitial;
        if (u.end == SimulatedEnd::Fail) {
            loaded = false;
            return;
        }
        auto w = weakSelf;
        auto raise = [w](Event<>& (*pick)(AdMobEvents&)) {
            auto i = w.lock();
            if (i && !i->destroyed) pick(i->events).raise();
        };
        if (!sim->beginShow("AdMob", u, {}, [sim, raise](ShowEnd how) {
                sim->at(0, [raise, how] {
                    if (how == ShowEnd::Clicked) raise([](AdMobEvents& e) -> Event<>& { return e.onAdLeavingApplication; });
                    raise([](AdMobEvents& e) -> Event<>& { return e.onAdClosed; });
                });
            }))
            return;
        loaded = false;
        sim->at(0, [raise] { raise([](AdMobEvents& e) -> Event<>& { return e.onAdOpening; }); });
    }
    void destroy() override { destroyed = true; }
};

}  // namespace

SimulatedAds::SimulatedAds(World& world, SimulatedAdsConfig config)
    : impl_(std::make_unique<Impl>(*this, world)), config_(std::move(config)) {
    link_ = std::make_shared<Impl*>(impl_.get());
    world.addHook(Phase::FrameStart, [this] { advance(); }, this);
}

SimulatedAds::~SimulatedAds() { impl_->world.removeHooks(this); }

SimulatedAds& SimulatedAds::install(World& world) {
    SimulatedAdsConfig config;
    auto problems = readRecordFile(contentDir() + "/ads/simulated_networks.json", config);
    for (const auto& p : problems) logError(p);
    if (!problems.empty()) log("simulated ad networks: using the defaults");
    return install(world, std::move(config));
}

SimulatedAds& SimulatedAds::install(World& world, SimulatedAdsConfig config, AudioListenerControl* listener) {
    struct Owned {
        std::unique_ptr<SimulatedAds> ads;
        StoredListenerControl stored;
    };
    auto owned = std::make_shared<Owned>();
    owned->ads = std::make_unique<SimulatedAds>(world, std::move(config));
    auto services = std::make_unique<AdNetworks>();
    SimulatedAds* ads = owned->ads.get();
    services->admob = ads;
    services->chartboost = ads;
    services->applovin = ads;
    services->vela = ads;
    services->listener = listener ? listener : &owned->stored;
    services->owner = owned;
    world.setService(std::move(services));
    return *ads;
}

void SimulatedAds::advance() { impl_->run(); }

bool SimulatedAds::close() {
    if (!placeholder_.showing || !placeholder_.canClose) return false;
    impl_->finishShow(ShowEnd::Closed);
    return true;
}

bool SimulatedAds::skip() {
    if (!placeholder_.showing || !placeholder_.canSkip) return false;
    impl_->finishShow(ShowEnd::Skipped);
    return true;
}

std::vector<SimulatedBanner> SimulatedAds::banners() const {
    std::vector<SimulatedBanner> out;
    for (auto& w : impl_->admobBanners)
        if (auto b = w.lock()) out.push_back(*b);
    out.push_back(impl_->alBanner);
    return out;
}

void SimulatedAds::initialize(const std::string& appId) { admobAppId_ = appId; }

std::shared_ptr<AdMobBanner> SimulatedAds::createBanner(const std::string&, AdMobSize size, AdMobPosition position) {
    auto b = std::make_shared<SimAdMobBanner>();
    b->link.impl = link_;
    b->weakSelf = b;
    *b->state = SimulatedBanner{"AdMob", false, positionName(position), sizeName(size)};
    std::erase_if(impl_->admobBanners, [](auto& w) { return w.expired(); });
    impl_->admobBanners.push_back(b->state);
    return b;
}

std::shared_ptr<AdMobInterstitial> SimulatedAds::createInterstitial(const std::string&) {
    auto i = std::make_shared<SimAdMobInterstitial>();
    i->link.impl = link_;
    i->weakSelf = i;
    return i;
}

bool SimulatedAds::hasInterstitial(const std::string& location) { return impl_->cbCached[location]; }

void SimulatedAds::cacheInterstitial(const std::string& location) {
    Impl& s = *impl_;
    if (s.cbCached[location] || s.cbLoading[location]) return;
    s.cbLoading[location] = true;
    const SimulatedAdUnit& u = s.cbUnit(location);
    bool fills = u.fills;
    std::string message = u.failMessage;
    s.at(u.loadSeconds, [this, location, fills, message] {
        impl_->cbLoading[location] = false;
        impl_->cbCached[location] = fills;
        if (fills) didCacheInterstitial.raise(location);
        else didFailToLoadInterstitial.raise(location, message);
    });
}

void SimulatedAds::showInterstitial(const std::string& location) {
    impl_->at(0, [this, location] {
        Impl& s = *impl_;
        if (!s.cbCached[location]) {
            didFailToLoadInterstitial.raise(location, "No interstitial cached");
            return;
        }
        bool answer = true;
        shouldDisplayInterstitial.raise(location, answer);
        if (!answer) return;
        const SimulatedAdUnit& u = s.cbUnit(location);
        if (u.end == SimulatedEnd::Fail) {
            s.cbCached[location] = false;
            didFailToLoadInterstitial.raise(location, u.failMessage);
            return;
        }
        if (!s.beginShow("Chartboost", u, location, [this, location](ShowEnd how) {
                impl_->at(0, [this, location, how] {
                    if (how == ShowEnd::Clicked) didClickInterstitial.raise(location);
                    didDismissInterstitial.raise(location);
                    if (how != ShowEnd::Clicked) didCloseInterstitial.raise(location);
                });
            })) {
            didFailToLoadInterstitial.raise(location, "Another advert is showing");
            return;
        }
        s.cbCached[location] = false;
        didDisplayInterstitial.raise(location);
    });
}

void SimulatedAds::setSdkKey(const std::string& key) { impl_->alKey = key; }
void SimulatedAds::initialize() { impl_->alInitialized = true; }
void SimulatedAds::setEventReceiver(const std::string& objectName) { impl_->alReceiver = objectName; }

void SimulatedAds::preloadInterstitial() {
    Impl& s = *impl_;
    if (!s.alInitialized) return s.send("interstitialLoadFailed");
    if (s.alInterReady || s.alInterLoading) return;
    s.alInterLoading = true;
    bool fills = config_.applovinInterstitial.fills;
    s.at(config_.applovinInterstitial.loadSeconds, [this, fills] {
        impl_->alInterLoading = false;
        impl_->alInterReady = fills;
        impl_->sendNow(fills ? "interstitialLoaded" : "interstitialLoadFailed");
    });
}

bool SimulatedAds::hasPreloadedInterstitial() { return impl_->alInterReady; }

void SimulatedAds::showInterstitial() {
    Impl& s = *impl_;
    const SimulatedAdUnit& u = config_.applovinInterstitial;
    if (!s.alInterReady) return s.send("displayFailed");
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
    SimulatedAdUnit u = config_.applovinRewarded;
    u.rewarded = true;
    if (!s.alRewardReady) return s.send("displayFailed");
    s.alRewardReady = false;
    if (u.end == SimulatedEnd::Fail) return s.send("displayFailed");
    int reward = u.reward;
    if (!s.beginShow("AppLovin", u, {}, [this, reward](ShowEnd how) {
            if (how == ShowEnd::Clicked) impl_->send("clicked");
            impl_->send("videoStopped");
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
    static const char* xs[] = {"Left", "Center", "Right"};
    static const char* ys[] = {"Top", "Center", "Bottom"};
    impl_->alBanner.visible = true;
    impl_->alBanner.position = std::string(xs[int(x)]) + "," + ys[int(y)];
}

void SimulatedAds::hideBanner() { impl_->alBanner.visible = false; }

void SimulatedAds::initialize(const std::string& gameId, bool) {
    Impl& s = *impl_;
    if (gameId.empty()) {
        logError("Vela: initialise needs a game id");
        return;
    }
    if (s.velaInitialized) return;
    s.velaInitialized = true;
    for (auto& [name, unit] : config_.velaPlacements) s.velaLoad(name);
}

bool SimulatedAds::isInitialized() const { return impl_->velaInitialized; }

bool SimulatedAds::isReady(const std::string& placement) {
    const std::string& name = placement.empty() ? config_.velaDefaultPlacement : placement;
    return impl_->velaInitialized && impl_->velaReady[name];
}

void SimulatedAds::show(const std::string& placement, std::function<void(VelaShowResult)> onResult) {
    Impl& s = *impl_;
    std::string name = placement.empty() ? config_.velaDefaultPlacement : placement;
    auto report = [this](std::function<void(VelaShowResult)> cb, VelaShowResult r) {
        if (cb) impl_->at(0, [cb = std::move(cb), r] { cb(r); });
    };
    if (!isReady(name)) return report(std::move(onResult), VelaShowResult::Failed);
    const SimulatedAdUnit& u = config_.velaPlacements.at(name);
    s.velaReady[name] = false;
    if (u.end == SimulatedEnd::Fail) {
        s.velaLoad(name);
        return report(std::move(onResult), VelaShowResult::Failed);
    }
    auto cb = std::make_shared<std::function<void(VelaShowResult)>>(onResult);
    if (!s.beginShow("Vela", u, name, [this, name, cb, report](ShowEnd how) {
            VelaShowResult r = how == ShowEnd::Finished || how == ShowEnd::Clicked ? VelaShowResult::Finished
                                                                                  : VelaShowResult::Skipped;
            report(*cb, r);
            impl_->velaLoad(name);
        })) {
        s.velaReady[name] = true;
        return report(std::move(onResult), VelaShowResult::Failed);
    }
}

}  // namespace sb

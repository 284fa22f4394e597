// The simulated AdMob: banners that only record where they would show, and
// interstitials that load and show through the shared placeholder.
#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/online/detail/simulated_ads_impl.h"

namespace sb {

namespace {

// The enum value is the index, so the names have to stay in the enum's order.
const char* positionName(AdMobPosition p) {
    static const char* names[] = {"Bottom", "Top", "TopLeft", "TopRight", "BottomLeft", "BottomRight", "Center"};
    return names[int(p)];
}
const char* sizeName(AdMobSize s) {
    static const char* names[] = {"Banner", "SmartBanner", "MediumRectangle", "IABBanner", "Leaderboard"};
    return names[int(s)];
}

// The simulation holds only a weak pointer to state, so a banner leaves its records once the game
// drops it. The timers hold weakSelf for the same reason: a pending load does not keep the banner
// alive.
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
        // Each request takes a new number, and a timer with an older one does nothing. After two
        // quick calls the timer holding 1 finds generation at 2, so only the second raises an
        // event.
        uint64_t g = ++generation;
        const SimulatedAdUnit& u = sim->self.config().admobBanner;
        // Copied now, so the outcome is the one configured at the time of the request.
        bool fills = u.fills;
        std::string message = u.failMessage;
        sim->at(u.loadSeconds, [w = weakSelf, g, fills, message] {
            auto b = w.lock();
            if (!b || b->destroyed || b->generation != g) return;
            if (fills) {
                b->loaded = true;
                // A banner hidden while loading stays out of sight until show() is called.
                b->state->visible = !b->hidden;
                b->events.onAdLoaded.raise();
            } else {
                b->events.onAdFailedToLoad.raise(message);
            }
        });
    }
    void show() override {
        hidden = false;
        // Before the load is done this only clears hidden, and the load timer then makes the
        // banner visible.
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

// An interstitial goes from loadAd() to loaded and then to show(), which uses the load up, so each
// showing needs a new load.
class SimAdMobInterstitial : public AdMobInterstitial {
public:
    SimLink link;
    bool destroyed = false, loaded = false;
    uint64_t generation = 0;
    std::weak_ptr<SimAdMobInterstitial> weakSelf;

    void loadAd(const AdMobRequest&) override {
        auto* sim = link.get();
        if (!sim || destroyed) return;
        // Unlike the banner, a new request gives up the advert already loaded, so isLoaded() is
        // false until the timer fires.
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
        // A unit set to fail uses up the load without a placeholder or an event.
        if (u.end == SimulatedEnd::Fail) {
            loaded = false;
            return;
        }
        auto w = weakSelf;
        // Looks the object up again for each event, so one that was dropped or destroyed, perhaps
        // by the handler just before, gets no more of them.
        auto raise = [w](Event<>& (*pick)(AdMobEvents&)) {
            auto i = w.lock();
            if (i && !i->destroyed) pick(i->events).raise();
        };
        // If another advert is showing, this returns with loaded still true, and the same load can
        // be shown later.
        if (!sim->beginShow("AdMob", u, {}, [sim, raise](ShowEnd how) {
                // The closing events go through the timer queue rather than being raised inside
                // finishShow(). A click raises onAdLeavingApplication first and then onAdClosed.
                sim->at(0, [raise, how] {
                    if (how == ShowEnd::Clicked) raise([](AdMobEvents& e) -> Event<>& { return e.onAdLeavingApplication; });
                    raise([](AdMobEvents& e) -> Event<>& { return e.onAdClosed; });
                });
            }))
            return;
        loaded = false;
        // Queued, so the game's handler does not run inside its own show() call. The end can only
        // be queued later, so onAdOpening comes before onAdClosed even for an advert that ends on
        // its first tick.
        sim->at(0, [raise] { raise([](AdMobEvents& e) -> Event<>& { return e.onAdOpening; }); });
    }
    void destroy() override { destroyed = true; }
};

}  // namespace

void SimulatedAds::initialize(const std::string& appId) { admobAppId_ = appId; }

std::shared_ptr<AdMobBanner> SimulatedAds::createBanner(const std::string&, AdMobSize size, AdMobPosition position) {
    auto b = std::make_shared<SimAdMobBanner>();
    // A weak link, so a banner kept after the simulation is gone finds null and loadAd() does
    // nothing.
    b->link.impl = link_;
    b->weakSelf = b;
    *b->state = SimulatedBanner{"AdMob", false, positionName(position), sizeName(size)};
    // Records of dropped banners are cleared out here, on the next creation, so the list does not
    // grow with each banner made.
    std::erase_if(impl_->admobBanners, [](auto& w) { return w.expired(); });
    impl_->admobBanners.push_back(b->state);
    return b;
}

std::shared_ptr<AdMobInterstitial> SimulatedAds::createInterstitial(const std::string&) {
    auto i = std::make_shared<SimAdMobInterstitial>();
    i->link.impl = link_;
    // Has to be set before loadAd(), or the timer would find no object and raise nothing.
    i->weakSelf = i;
    return i;
}

}  // namespace sb

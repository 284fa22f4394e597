#pragma once
// The simulated networks' shared state: timers on real time, the advert being shown
// and each network's load flags. Internal to the simulated ad networks.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/online/simulated_ads.h"

namespace sb {

enum class ShowEnd { Finished, Closed, Skipped, Clicked };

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

    // AppLovin: queues the event text configured for `what` for the receiver.
    void sendNow(const std::string& what, int amount = 0);
    void send(const std::string& what, int amount = 0);
    // Chartboost: the unit of a location.
    const SimulatedAdUnit& cbUnit(const std::string& location) const;
    // Vela: starts loading a placement.
    void velaLoad(const std::string& placement);

    double now() const { return world.time().realtimeSinceStartup; }
    void at(double delay, std::function<void()> fn) { queue.push_back({now() + delay, ++lastOrder, std::move(fn)}); }

    // The placeholder shows `unit`; false while another advert is showing.
    bool beginShow(const char* network, const SimulatedAdUnit& unit, std::string location, std::function<void(ShowEnd)> end);
    void finishShow(ShowEnd how);
    // Advances the shown advert by `dt` s of real time.
    void tick(float dt);
    // Once per frame: the shown advert, then the timers that came due.
    void run();



};

// AdMob's ad objects may outlive the simulation (the game keeps them class-wide), so
// they reach it only through a weak pointer.
struct SimLink {
    std::weak_ptr<SimulatedAds::Impl*> impl;
    SimulatedAds::Impl* get() const {
        auto p = impl.lock();
        return p ? *p : nullptr;
    }
};

}  // namespace sb

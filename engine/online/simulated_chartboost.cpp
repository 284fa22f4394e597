// The simulated Chartboost: interstitials cached and shown by location.
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/online/detail/simulated_ads_impl.h"

namespace sb {

// An override replaces the network's unit as a whole. The reference points into the config, so it
// is for use at once, not for keeping in a timer.
const SimulatedAdUnit& SimulatedAds::Impl::cbUnit(const std::string& location) const {
    auto it = self.config_.chartboostLocations.find(location);
    return it != self.config_.chartboostLocations.end() ? it->second : self.config_.chartboostInterstitial;
}

bool SimulatedAds::hasInterstitial(const std::string& location) { return impl_->cbCached[location]; }

void SimulatedAds::cacheInterstitial(const std::string& location) {
    Impl& s = *impl_;
    if (s.cbCached[location] || s.cbLoading[location]) return;
    s.cbLoading[location] = true;
    const SimulatedAdUnit& u = s.cbUnit(location);
    // Copied for the timer, which may run after the config has changed.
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
    // The whole show is deferred, so listeners are not called from inside the game's call, and the
    // cache is checked when the show runs, not when it was asked for.
    impl_->at(0, [this, location] {
        Impl& s = *impl_;
        if (!s.cbCached[location]) {
            didFailToLoadInterstitial.raise(location, "No interstitial cached");
            return;
        }
        // Listeners may set this to false; the advert then stays cached for a later show.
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
                // Queued once more, so the events follow the end of the show: a click raises click
                // then dismiss, another ending raises dismiss then close.
                impl_->at(0, [this, location, how] {
                    if (how == ShowEnd::Clicked) didClickInterstitial.raise(location);
                    didDismissInterstitial.raise(location);
                    if (how != ShowEnd::Clicked) didCloseInterstitial.raise(location);
                });
            })) {
            didFailToLoadInterstitial.raise(location, "Another advert is showing");
            return;
        }
        // Cleared only after beginShow() has accepted, so a refused show keeps its advert.
        s.cbCached[location] = false;
        didDisplayInterstitial.raise(location);
    });
}

}  // namespace sb

// The shown advert's placeholder and the simulation's real-time timers.
#include <algorithm>

#include "engine/core/world.h"
#include "engine/online/detail/simulated_ads_impl.h"

namespace sb {

// There is one placeholder for all networks, so a second advert is refused and the first keeps its
// unit and end handler.
bool SimulatedAds::Impl::beginShow(const char* network, const SimulatedAdUnit& unit, std::string location, std::function<void(ShowEnd)> end) {
    if (self.placeholder_.showing) return false;
    AdPlaceholder p;
    p.showing = true;
    p.network = network;
    p.kind = unit.rewarded ? AdPlaceholder::Kind::RewardedVideo : AdPlaceholder::Kind::Interstitial;
    p.location = std::move(location);
    p.remaining = unit.rewarded ? unit.seconds : 0;
    p.length = p.remaining;
    p.controlIn = std::max(0.0f, unit.controlAfter);
    p.canClose = !unit.rewarded && unit.controlAfter <= 0;
    p.canSkip = unit.rewarded && unit.controlAfter <= 0;
    self.placeholder_ = p;
    showUnit = unit;
    onEnd = std::move(end);
    return true;
}

// The placeholder is cleared before the handler runs, so the handler can begin another advert.
void SimulatedAds::Impl::finishShow(ShowEnd how) {
    self.placeholder_ = AdPlaceholder{};
    if (auto end = std::move(onEnd)) end(how);
}

// Skip and Click are tested before the full length, so they win when both fall in the same frame.
// Each finishShow() returns at once because the end handler may already have replaced showUnit and
// the placeholder.
void SimulatedAds::Impl::tick(float dt) {
    AdPlaceholder& p = self.placeholder_;
    if (!p.showing) return;
    const SimulatedAdUnit& u = showUnit;
    p.elapsed += dt;
    bool offered = p.elapsed >= u.controlAfter;
    bool rewarded = p.kind == AdPlaceholder::Kind::RewardedVideo;
    p.canClose = !rewarded && offered;
    p.canSkip = rewarded && offered;
    p.controlIn = std::max(0.0f, u.controlAfter - p.elapsed);
    if (rewarded) p.remaining = std::max(0.0f, u.seconds - p.elapsed);
    if (offered && u.end == SimulatedEnd::Skip) return finishShow(rewarded ? ShowEnd::Skipped : ShowEnd::Closed);
    if (offered && u.end == SimulatedEnd::Click) return finishShow(ShowEnd::Clicked);
    if (rewarded && p.elapsed >= u.seconds) return finishShow(ShowEnd::Finished);
    if (!rewarded) {
        bool timed = u.end == SimulatedEnd::Finish || (u.end == SimulatedEnd::Player && u.seconds > 0);
        // Finish waits for the later of the two times: with seconds 3 and controlAfter 5 the
        // advert ends at 5 s. A Player unit with seconds 0 is not ended by time here.
        float after = u.end == SimulatedEnd::Finish ? std::max(u.seconds, u.controlAfter) : u.seconds;
        if (timed && p.elapsed >= after) return finishShow(ShowEnd::Finished);
    }
}

void SimulatedAds::Impl::run() {
    // Runs before the timers are collected, so an at(0) queued by an end handler is handed out in
    // this same call.
    tick(world.time().unscaledDeltaTime);
    // What comes due while handing out waits for the next frame, so a handler
    // that asks again cannot spin here.
    double t = now();
    // Due timers are moved out first, because their functions may add to queue and so invalidate
    // its iterators.
    std::vector<Timed> due;
    for (auto it = queue.begin(); it != queue.end();) {
        if (it->due <= t + 1e-9) {
            due.push_back(std::move(*it));
            it = queue.erase(it);
        } else {
            ++it;
        }
    }
    // Timers due at the same moment run in the order they were asked for, which std::sort alone
    // would not keep.
    std::sort(due.begin(), due.end(), [](const Timed& a, const Timed& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (auto& d : due) d.fn();
}

}  // namespace sb

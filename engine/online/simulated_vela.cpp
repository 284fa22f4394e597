// The simulated Vela network: placements that load and report how a show ended.
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/online/detail/simulated_ads_impl.h"

namespace sb {

// Runs at most one load per placement at a time. Names without a unit are ignored, and velaReady
// changes only when the timer ends.
void SimulatedAds::Impl::velaLoad(const std::string& placement) {
    auto it = self.config_.velaPlacements.find(placement);
    if (it == self.config_.velaPlacements.end() || velaLoading[placement]) return;
    velaLoading[placement] = true;
    bool fills = it->second.fills;
    at(it->second.loadSeconds, [this, placement, fills] {
        velaLoading[placement] = false;
        velaReady[placement] = fills;
    });
}

// The test mode flag has no effect here. The first call with a game id starts loading the
// configured placements; later ones return early.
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
    // Results go through the queue, so onResult is not called from inside show().
    auto report = [this](std::function<void(VelaShowResult)> cb, VelaShowResult r) {
        if (cb) impl_->at(0, [cb = std::move(cb), r] { cb(r); });
    };
    if (!isReady(name)) return report(std::move(onResult), VelaShowResult::Failed);
    // velaLoad() skips names without a unit, so a ready name is found here as long as its
    // placement was not removed from the config since.
    const SimulatedAdUnit& u = config_.velaPlacements.at(name);
    s.velaReady[name] = false;
    if (u.end == SimulatedEnd::Fail) {
        s.velaLoad(name);
        return report(std::move(onResult), VelaShowResult::Failed);
    }
    // A copy in shared storage, since the refusal path below still needs onResult itself.
    auto cb = std::make_shared<std::function<void(VelaShowResult)>>(onResult);
    if (!s.beginShow("Vela", u, name, [this, name, cb, report](ShowEnd how) {
            // A click counts as a full view and reports Finished.
            VelaShowResult r = how == ShowEnd::Finished || how == ShowEnd::Clicked ? VelaShowResult::Finished
                                                                                  : VelaShowResult::Skipped;
            report(*cb, r);
            // Loads the placement's next advert at once; it is ready again after loadSeconds if it
            // fills.
            impl_->velaLoad(name);
        })) {
        s.velaReady[name] = true;
        return report(std::move(onResult), VelaShowResult::Failed);
    }
}

}  // namespace sb

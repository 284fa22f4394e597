/*
 * Puts the simulated networks into a world and drives them. install() registers one object as all
 * four networks of the AdNetworks service, and a frame-start hook calls advance() to run the
 * timers. close() and skip() end the current show through finishShow(), and only while the
 * placeholder offers that control.
 */
#include "engine/online/simulated_ads.h"

#include "engine/core/asset_loaders.h"
#include "engine/core/log.h"
#include "engine/core/record_file.h"
#include "engine/core/world.h"
#include "engine/online/detail/simulated_ads_impl.h"

namespace sb {

// Impl receives a reference to this object before config_ is built, so its constructor must not
// read the config.
SimulatedAds::SimulatedAds(World& world, SimulatedAdsConfig config)
    : impl_(std::make_unique<Impl>(*this, world)), config_(std::move(config)) {
    link_ = std::make_shared<Impl*>(impl_.get());
    world.addHook(Phase::FrameStart, [this] { advance(); }, this);
}

// The hook captures this object, so it has to go before the members do.
SimulatedAds::~SimulatedAds() { impl_->world.removeHooks(this); }

SimulatedAds& SimulatedAds::install(World& world) {
    SimulatedAdsConfig config;
    auto problems = readRecordFile(contentFile("ads/simulated_networks.json"), config);
    for (const auto& p : problems) logError(p);
    if (!problems.empty()) log("simulated ad networks: using the defaults");
    return install(world, std::move(config));
}

SimulatedAds& SimulatedAds::install(World& world, SimulatedAdsConfig config, AudioListenerControl* listener) {
    // Kept alive by the service's owner pointer, so the raw pointers stored in the service stay
    // valid. A listener passed in is not owned.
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
    // Banners the game has let go of are skipped; the AppLovin one is listed last even while
    // hidden.
    for (auto& w : impl_->admobBanners)
        if (auto b = w.lock()) out.push_back(*b);
    out.push_back(impl_->alBanner);
    return out;
}

}  // namespace sb

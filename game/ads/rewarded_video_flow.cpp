/*
 * Picks the network for a rewarded video and records each request in the advert history. Show
 * tries Vela, then AppLovin, and notes the outcome either way. A Vela video reports its end
 * through the callback given to Show, and HandleShowResult pays only for a finished one.
 */
#include "game/ads/rewarded_video_flow.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/ads/ad_config.h"
#include "game/ads/ad_history.h"
#include "game/ads/data_vo.h"

namespace RewardedVideoFlow {

namespace {

// Null while adverts are off, so both readiness checks fail without asking a network.
sb::AdNetworks* networks(sb::World& w) { return AdConfig::of(w).adsEnabled ? w.service<sb::AdNetworks>() : nullptr; }

}  // namespace

bool VelaReady(sb::World& world) {
    sb::AdNetworks* n = networks(world);
    return n && n->vela && n->vela->isReady(kVelaPlacement);
}

bool AppLovinReady(sb::World& world) {
    sb::AdNetworks* n = networks(world);
    return n && n->applovin && n->applovin->isRewardedVideoReady();
}

void Record(sb::World& world, const char* network, const char* place) {
    // An empty name means no video was ready; the history then gets "any" with shown false.
    const bool shown = *network != 0;
    AdHistory::of(world).add(world, shown ? network : "any", "rewardedVideo", place, shown);
}

bool Show(sb::World& world, const char* place, std::function<void(sb::VelaShowResult)> onVelaResult) {
    if (VelaReady(world)) {
        // VelaReady has just found both the service and vela, so neither is tested again here.
        networks(world)->vela->show(kVelaPlacement, std::move(onVelaResult));
        Record(world, "Vela", place);
        return true;
    }
    if (AppLovinReady(world)) {
        networks(world)->applovin->showRewardedVideo();
        Record(world, "AppLovin", place);
        return true;
    }
    Record(world, "", place);
    return false;
}

void HandleShowResult(sb::World& world, sb::VelaShowResult result) {
    switch (result) {
        case sb::VelaShowResult::Finished:
            sb::log("The ad was successfully shown.");
            Data_Vo::RewardedAdWatched(world);
            break;
        case sb::VelaShowResult::Skipped: sb::log("The ad was skipped before reaching the end."); break;
        case sb::VelaShowResult::Failed: sb::logError("The ad failed to be shown."); break;
    }
}

}  // namespace RewardedVideoFlow

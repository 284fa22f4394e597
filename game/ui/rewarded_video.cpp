/*
 * Shows rewarded videos from two ad networks through one small set of functions. Each show
 * function checks readiness, records the showing under "HUD" and hands over to the network; only
 * the Vela route reports a result back.
 */
#include "game/ui/rewarded_video.h"

#include "engine/core/world.h"
#include "engine/online/ad_networks.h"
#include "game/ads/ad_config.h"
#include "game/ads/rewarded_video_flow.h"

namespace RewardedVideo {

namespace {

ShowResult fromVela(sb::VelaShowResult r) {
    switch (r) {
        case sb::VelaShowResult::Finished: return ShowResult::Finished;
        case sb::VelaShowResult::Skipped: return ShowResult::Skipped;
        case sb::VelaShowResult::Failed: return ShowResult::Failed;
    }
    // Reached only for a value outside the three cases, which counts as a failure.
    return ShowResult::Failed;
}

}  // namespace

bool VelaReady(sb::World& world) { return RewardedVideoFlow::VelaReady(world); }

bool AppLovinReady(sb::World& world) { return RewardedVideoFlow::AppLovinReady(world); }

bool ShowVela(sb::World& world, std::function<void(ShowResult)> onResult) {
    if (!VelaReady(world)) return false;
    RewardedVideoFlow::Record(world, "Vela", "HUD");
    // The callback is copied into the lambda because the result may come after ShowVela() has
    // returned.
    world.service<sb::AdNetworks>()->vela->show(RewardedVideoFlow::kVelaPlacement, [onResult](sb::VelaShowResult r) {
        if (onResult) onResult(fromVela(r));
    });
    return true;
}

bool ShowAppLovin(sb::World& world) {
    if (!AppLovinReady(world)) return false;
    RewardedVideoFlow::Record(world, "AppLovin", "HUD");
    world.service<sb::AdNetworks>()->applovin->showRewardedVideo();
    return true;
}

}  // namespace RewardedVideo

#pragma once
// The one way a rewarded video is started, for every offer: the Vela network's
// "rewardedVideo" placement when ready, else AppLovin's rewarded video (whose reward
// arrives as its event message), else nothing. With adverts off nothing is ready.
#include <functional>

#include "engine/online/ad_networks.h"

namespace sb { class World; }

namespace RewardedVideoFlow {

inline constexpr const char* kVelaPlacement = "rewardedVideo";

bool VelaReady(sb::World& world);
bool AppLovinReady(sb::World& world);
inline bool AnyReady(sb::World& world) { return VelaReady(world) || AppLovinReady(world); }

// Starts the first ready video; false when none was. onVelaResult gets a Vela video's end.
bool Show(sb::World& world, std::function<void(sb::VelaShowResult)> onVelaResult);

// The shared handling of a Vela video's end: a finished one pays through Data_Vo.
void HandleShowResult(sb::World& world, sb::VelaShowResult result);

}  // namespace RewardedVideoFlow

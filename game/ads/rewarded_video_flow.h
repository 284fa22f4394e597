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
// `place` names the offer in the advert history.
bool Show(sb::World& world, const char* place, std::function<void(sb::VelaShowResult)> onVelaResult);
// Notes a video asked for at `place` in the advert history; an empty network: none was ready.
void Record(sb::World& world, const char* network, const char* place);

// The shared handling of a Vela video's end: a finished one pays through Data_Vo.
void HandleShowResult(sb::World& world, sb::VelaShowResult result);

}  // namespace RewardedVideoFlow

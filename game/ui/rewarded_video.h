#pragma once
// Where the HUD asks the ad networks for a rewarded video and has one shown, through
// the ad layer's flow: with adverts off, or no network filled, nothing is ready and
// the health bar's offer never opens.
#include <functional>

namespace sb { class World; }

// How a video shown by the Vela network ended.
enum class ShowResult { Finished, Skipped, Failed };

namespace RewardedVideo {

// The Vela network's placement "rewardedVideo" can be shown now.
bool VelaReady(sb::World& world);
// AppLovin has a rewarded interstitial loaded.
bool AppLovinReady(sb::World& world);
// Either network has a video: the health bar may offer one.
inline bool AnyReady(sb::World& world) { return VelaReady(world) || AppLovinReady(world); }

// Show the Vela video; onResult is called when it ends. False when nothing was shown.
bool ShowVela(sb::World& world, std::function<void(ShowResult)> onResult);
// Show AppLovin's rewarded interstitial; its reward arrives through the network's own
// events. False when nothing was shown.
bool ShowAppLovin(sb::World& world);

}  // namespace RewardedVideo

#include "game/ui/rewarded_video.h"

namespace RewardedVideo {

bool VelaReady(sb::World&) { return false; }

bool AppLovinReady(sb::World&) { return false; }

bool ShowVela(sb::World&, std::function<void(ShowResult)>) { return false; }

bool ShowAppLovin(sb::World&) { return false; }

}  // namespace RewardedVideo

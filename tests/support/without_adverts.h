#pragma once
// Whether an advert comes depends on a real ping of the network, so a test that is not
// about adverts turns them off, as --no-ads does: it then never waits on the network.
#include "engine/core/world.h"
#include "game/ads/ad_config.h"

namespace sb::test {

inline void withoutAdverts(sb::World& world) { AdConfig::of(world).adsEnabled = false; }

}  // namespace sb::test

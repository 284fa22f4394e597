#pragma once
// The run-wide advertising values: the network order, the Chartboost switch, how many
// adverts were asked for, and whether adverts are on at all. Each world holds its own.
#include <array>

namespace sb { class World; }

// The number of a network in a priority slot.
enum class AdNetwork { Chartboost = 0, AdMob = 1, Vela = 2, AppLovin = 3 };

class AdConfig {
public:
    bool CB_Promotion = false;                    // false: every Chartboost attempt counts as not ready
    int adsCount = 0;                             // adverts asked for in this run
    std::array<int, 5> AdPriority{0, 1, 2, 3, 4}; // network number per position; 4 is never tried
    // Off (--no-ads, or the settings asset's "adverts"): nothing is loaded or shown, callers
    // do nothing and the rewarded offers are hidden.
    bool adsEnabled = true;

    static AdConfig& of(sb::World& world);
};

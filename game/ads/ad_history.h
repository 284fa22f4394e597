#pragma once
// What the ad layer asked of the networks and what came of it, for the state dump:
// one entry per attempt, newest last, the oldest dropped past kMax.
#include <deque>
#include <string>

#include "engine/core/fields.h"

namespace sb { class World; }

struct AdRecord {
    std::string network;  // "AdMob", "Chartboost", "AppLovin", "Vela"
    std::string kind;     // "interstitial" or "rewardedVideo"
    std::string place;    // the caller's place, or the offer that asked ("HUD", "CoinRewardPanel")
    std::string result;   // "shown" or "not ready"
    double time = 0;      // real time since start-up, s

    template <class Visit> void fields(Visit& v) {
        v("network", network);
        v("kind", kind);
        v("place", place);
        v("result", result);
        v("time", time);
    }
};

class AdHistory {
public:
    static constexpr size_t kMax = 200;
    std::deque<AdRecord> records;

    void add(sb::World& world, std::string network, std::string kind, std::string place, bool shown);

    static AdHistory& of(sb::World& world);
};

#pragma once
// What each kind of simulated advert does, per network: whether loads fill, how long
// they take, how a show ends and which AppLovin event texts are sent. Content
// (content/ads/simulated_networks.json) sets it.
#include <map>
#include <string>

#include "engine/core/fields.h"

namespace sb {

// How a show ends when nobody touches the placeholder's controls.
enum class SimulatedEnd {
    Player,  // waits for close() / skip(); a video completes at the end of its countdown,
             // an interstitial closes itself after `seconds` when that is above 0
    Finish,  // completes: a video at the end of its countdown, an interstitial after `seconds`
    Skip,    // skipped (or closed) as soon as the control is offered
    Click,   // clicked as soon as the control is offered: leaves the app, then closes
    Fail,    // the show fails at once; nothing is shown
};

inline std::span<const EnumEntry> enumNames(SimulatedEnd*) {
    static constexpr EnumEntry e[] = {{"player", 0}, {"finish", 1}, {"skip", 2}, {"click", 3}, {"fail", 4}};
    return e;
}

struct SimulatedAdUnit {
    bool fills = true;               // a load succeeds
    float loadSeconds = 0.5f;        // real time a load takes, s
    std::string failMessage = "No fill";
    SimulatedEnd end = SimulatedEnd::Player;
    bool rewarded = false;           // a video with a countdown and a skip control
    float seconds = 5;               // video length, or an interstitial's time on screen (see above), s
    float controlAfter = 3;          // real time until close / skip is offered, s
    int reward = 10;                 // amount in an AppLovin reward text

    void fields(FieldVisitor& v);
};

struct SimulatedAdsConfig {
    SimulatedAdUnit admobBanner;
    SimulatedAdUnit admobInterstitial;
    SimulatedAdUnit chartboostInterstitial;                        // every location
    std::map<std::string, SimulatedAdUnit> chartboostLocations;    // overrides by location
    SimulatedAdUnit applovinInterstitial;
    SimulatedAdUnit applovinRewarded;
    // AppLovin event texts by what happened; an empty text is not sent. "{amount}" in
    // the reward text becomes the unit's reward.
    std::map<std::string, std::string> applovinMessages = {
        {"interstitialLoaded", "LOADEDINTER"},   {"interstitialLoadFailed", "LOADINTERFAILED"},
        {"rewardedLoaded", "LOADEDREWARDED"},    {"rewardedLoadFailed", "LOADFAILED"},
        {"displayed", "DISPLAYEDINTER"},         {"hidden", "HIDDENINTER"},
        {"videoBegan", "VIDEOBEGAN"},            {"videoStopped", "VIDEOSTOPPED"},
        {"clicked", "CLICKED"},                  {"displayFailed", "DISPLAYFAILEDINTER"},
        {"rewardApproved", "REWARDAPPROVEDINFO|{amount}|coins"},
    };
    std::string velaDefaultPlacement = "video";
    std::map<std::string, SimulatedAdUnit> velaPlacements;         // by placement name

    SimulatedAdsConfig();
    // Grouped by network in the file: {"AdMob": {"banner": ..., "interstitial": ...}, ...}.
    void fields(FieldVisitor& v);
};

// Reads the configuration file; on an error `into` keeps what it had and `error`
// has one line per problem, naming the file and the JSON path.
bool loadSimulatedAdsConfig(const std::string& path, SimulatedAdsConfig& into, std::string& error);

}  // namespace sb

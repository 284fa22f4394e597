/*
 * Describes the simulated adverts' settings to a FieldVisitor and supplies the defaults that a
 * settings file may override. SimulatedAdsConfig::fields() visits one record per network and
 * passes the units on to SimulatedAdUnit::fields(), which checks a range right after visiting the
 * value.
 */
#include "engine/online/simulated_ads_config.h"

#include "engine/core/required_content.h"

namespace sb {

SimulatedAdsConfig::SimulatedAdsConfig() {
    // The rewarded units start with a countdown and skip control; a plain SimulatedAdUnit is an
    // interstitial.
    applovinRewarded.rewarded = true;
    SimulatedAdUnit rewarded;
    rewarded.rewarded = true;
    velaPlacements = {{"video", SimulatedAdUnit{}}, {"rewardedVideo", rewarded}};
}

void SimulatedAdUnit::fields(FieldVisitor& v) {
    auto duration = [&v](const char* name, float& s) {
        v(name, s);
        // Written as a negated comparison so that NaN is rejected along with negative numbers.
        if (!(s >= 0)) v.reject(name, "a number of seconds, 0 or more");
    };
    v("fills", fills);
    duration("loadSeconds", loadSeconds);
    v("failMessage", failMessage);
    v("end", end);
    v("rewarded", rewarded);
    duration("seconds", seconds);
    duration("controlAfter", controlAfter);
    v("reward", reward);
    if (reward < 0 || reward > 1000000000) v.reject("reward", "a whole number from 0 to 1000000000");
}

namespace {

// The AppLovin texts are a fixed set of events: an unknown one is a typo.
struct MessageTexts {
    std::map<std::string, std::string>& texts;
    // Visits only the events already in the map, and by reference, so a text that is read replaces
    // the default in place.
    void fields(FieldVisitor& v) {
        for (auto& [event, text] : texts) v(event.c_str(), text);
    }
};

}  // namespace

void SimulatedAdsConfig::fields(FieldVisitor& v) {
    if (v.beginRecord("AdMob")) {
        v("banner", admobBanner);
        v("interstitial", admobInterstitial);
        v.endRecord();
    }
    if (v.beginRecord("Chartboost")) {
        v("interstitial", chartboostInterstitial);
        // A location starts from the network's unit.
        v("locations", chartboostLocations, chartboostInterstitial);
        v.endRecord();
    }
    if (v.beginRecord("AppLovin")) {
        v("interstitial", applovinInterstitial);
        v("rewardedVideo", applovinRewarded);
        MessageTexts messages{applovinMessages};
        v("messages", messages);
        v.endRecord();
    }
    if (v.beginRecord("Vela")) {
        v("defaultPlacement", velaDefaultPlacement);
        // An empty placement passed to show() or isReady() stands for this name, so it cannot be
        // empty itself.
        if (velaDefaultPlacement.empty()) v.reject("defaultPlacement", "a placement name");
        v("placements", velaPlacements);
        v.endRecord();
    }
}

bool loadSimulatedAdsConfig(const std::string& path, SimulatedAdsConfig& into, std::string& error) {
    return readRecordFile(path, into, error);
}

// Runs during static initialisation for its call alone; nothing reads the value.
[[maybe_unused]] const bool simulatedAdsConfigRequired = requireSettingsFile<SimulatedAdsConfig>("ads/simulated_networks.json");

}  // namespace sb

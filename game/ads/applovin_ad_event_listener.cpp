/*
 * Filters AppLovin's text events and resumes the audio listener on an approved reward.
 */
#include "game/ads/applovin_ad_event_listener.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/world.h"
#include "engine/online/ad_networks.h"

[[maybe_unused]] static const auto applovinListenerType =
    sb::registerComponent<AppLovinAdEventListener>("AppLovinAdEventListener")
        .answers(sb::kAppLovinEventMessage, &AppLovinAdEventListener::onAppLovinEventReceived);

void AppLovinAdEventListener::onAppLovinEventReceived(const std::string& ev) {
    // Both the marker and at least two bars are required: "REWARDAPPROVEDINFO|10|Coins" passes,
    // while the same text with one bar is ignored.
    if (ev.find("REWARDAPPROVEDINFO") == std::string::npos || std::count(ev.begin(), ev.end(), '|') < 2) return;
    if (auto* n = world().service<sb::AdNetworks>(); n && n->listener) n->listener->setPaused(false);
}

/*
 * Subscribes log lines to Chartboost's events on enable and removes them on disable, with the
 * component's own address as the key that ties the two together. Small helpers build the common
 * kinds of log handler, while events that also touch the sound, or carry other arguments, get
 * their own lambdas. An event added to onEnable must also be added to onDisable, or its handler
 * stays subscribed after the component is disabled.
 */
#include "game/ads/chartboost_listeners.h"

#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/online/ad_networks.h"

[[maybe_unused]] static const auto chartboostListenersType =
    sb::registerComponent<ChartBoostListeners>("ChartBoostListeners");

namespace {

using Loc = const std::string&;

// Does nothing when the world has no networks service or no listener, so the log handlers work
// without sound control.
void pauseAudio(sb::World& w, bool paused) {
    if (auto* n = w.service<sb::AdNetworks>(); n && n->listener) n->listener->setPaused(paused);
}

// "{0} at location {1}": the error, then the location.
void failed(sb::ChartboostErrorEvent& e, const void* owner, const char* name, const char* between) {
    // The event passes the location first and the error second, but the line prints them the other
    // way round. The lambda keeps the bare name and between pointers, so callers must pass text
    // that outlives the subscription, as the string literals below do.
    e.subscribe([name, between](Loc location, Loc error) { sb::log(name, ": ", error, between, location); }, owner);
}

void plain(sb::ChartboostLocationEvent& e, const void* owner, const char* name) {
    e.subscribe([name](Loc location) { sb::log(name, ": ", location); }, owner);
}

void atLocation(sb::ChartboostLocationEvent& e, const void* owner, const char* name) {
    e.subscribe([name](Loc location) { sb::log(name, " at location: ", location); }, owner);
}

// The "should" questions keep their answer (true): everything may be shown.
void should(sb::ChartboostQuery& e, const void* owner, const char* name, bool withAt) {
    // The bool is the answer handed back to the network; leaving it unnamed and untouched keeps
    // the value it came with. With withAt the line reads "shouldDisplayMoreApps at location: X",
    // without it "shouldDisplayInterstitial: X".
    e.subscribe([name, withAt](Loc location, bool&) { sb::log(name, withAt ? " at location: " : ": ", location); }, owner);
}

}  // namespace

void ChartBoostListeners::onEnable() {
    auto* n = world().service<sb::AdNetworks>();
    // With no Chartboost at this moment nothing is subscribed, and a network that appears later is
    // picked up only at the next enable.
    if (!n || !n->chartboost) return;
    sb::ChartboostNetwork& cb = *n->chartboost;
    sb::World& w = world();
    const void* me = this;
    failed(cb.didFailToLoadInterstitial, me, "didFailToLoadInterstitial", " at location ");
    // Dismiss and close both send false, so the sound resumes whichever of them arrives. The
    // captured w refers to the world itself and not to a local copy, so it remains usable after
    // onEnable returns.
    cb.didDismissInterstitial.subscribe([&w](Loc l) { sb::log("didDismissInterstitial: ", l); pauseAudio(w, false); }, me);
    cb.didCloseInterstitial.subscribe([&w](Loc l) { sb::log("didCloseInterstitial: ", l); pauseAudio(w, false); }, me);
    plain(cb.didClickInterstitial, me, "didClickInterstitial");
    plain(cb.didCacheInterstitial, me, "didCacheInterstitial");
    should(cb.shouldDisplayInterstitial, me, "shouldDisplayInterstitial", false);
    cb.didDisplayInterstitial.subscribe([&w](Loc l) { sb::log("didDisplayInterstitial: ", l); pauseAudio(w, true); }, me);

    failed(cb.didFailToLoadMoreApps, me, "didFailToLoadMoreApps", " at location: ");
    atLocation(cb.didDismissMoreApps, me, "didDismissMoreApps");
    atLocation(cb.didCloseMoreApps, me, "didCloseMoreApps");
    atLocation(cb.didClickMoreApps, me, "didClickMoreApps");
    atLocation(cb.didCacheMoreApps, me, "didCacheMoreApps");
    should(cb.shouldDisplayMoreApps, me, "shouldDisplayMoreApps", true);
    plain(cb.didDisplayMoreApps, me, "didDisplayMoreApps");
    failed(cb.didFailToRecordClick, me, "didFailToRecordClick", " at location: ");

    failed(cb.didFailToLoadRewardedVideo, me, "didFailToLoadRewardedVideo", " at location ");
    // Rewarded video events, unlike the interstitial ones, only write to the log and leave the
    // sound as it is.
    plain(cb.didDismissRewardedVideo, me, "didDismissRewardedVideo");
    plain(cb.didCloseRewardedVideo, me, "didCloseRewardedVideo");
    plain(cb.didClickRewardedVideo, me, "didClickRewardedVideo");
    plain(cb.didCacheRewardedVideo, me, "didCacheRewardedVideo");
    should(cb.shouldDisplayRewardedVideo, me, "shouldDisplayRewardedVideo", false);
    // A Chartboost video grants nothing: rewards come from the other two networks.
    cb.didCompleteRewardedVideo.subscribe(
        [](Loc l, int reward) { sb::log("didCompleteRewardedVideo: reward ", reward, " at location ", l); }, me);
    plain(cb.didDisplayRewardedVideo, me, "didDisplayRewardedVideo");

    cb.didCacheInPlay.subscribe([](Loc l) { sb::log("didCacheInPlay called: ", l); }, me);
    failed(cb.didFailToLoadInPlay, me, "didFailToLoadInPlay", " at location: ");
    cb.didPauseClickForConfirmation.subscribe([] { sb::log("didPauseClickForConfirmation called"); }, me);
}

void ChartBoostListeners::onDisable() {
    auto* n = world().service<sb::AdNetworks>();
    if (!n || !n->chartboost) return;
    sb::ChartboostNetwork& cb = *n->chartboost;
    const void* me = this;
    // The events are grouped by type because a braced list in a range-for needs one element type:
    // error events here, location events next, then the queries. The two events with signatures of
    // their own are released singly at the end.
    for (auto* e : {&cb.didFailToLoadInterstitial, &cb.didFailToLoadMoreApps, &cb.didFailToRecordClick,
                    &cb.didFailToLoadRewardedVideo, &cb.didFailToLoadInPlay})
        e->unsubscribe(me);
    for (auto* e : {&cb.didDismissInterstitial, &cb.didCloseInterstitial, &cb.didClickInterstitial, &cb.didCacheInterstitial,
                    &cb.didDisplayInterstitial, &cb.didDismissMoreApps, &cb.didCloseMoreApps, &cb.didClickMoreApps,
                    &cb.didCacheMoreApps, &cb.didDisplayMoreApps, &cb.didDismissRewardedVideo, &cb.didCloseRewardedVideo,
                    &cb.didClickRewardedVideo, &cb.didCacheRewardedVideo, &cb.didDisplayRewardedVideo, &cb.didCacheInPlay})
        e->unsubscribe(me);
    for (auto* e : {&cb.shouldDisplayInterstitial, &cb.shouldDisplayMoreApps, &cb.shouldDisplayRewardedVideo}) e->unsubscribe(me);
    cb.didCompleteRewardedVideo.unsubscribe(me);
    cb.didPauseClickForConfirmation.unsubscribe(me);
}

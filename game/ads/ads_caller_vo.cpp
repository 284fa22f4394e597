/*
 * Decides, when a caller's object is enabled, whether an interstitial may run and which network
 * supplies it. Control goes from onEnable through the connectivity checker to InternetResponce,
 * which branches by place in AdsCall or, on a poor answer, starts with AdMob. The main menu,
 * selection and pause places try networks in a fixed order, while the game end and the poor-line
 * path walk AdConfig::AdPriority by mutual recursion between AdSequence, AdCallMnager and attempt.
 * The walk's position is the member count, so whoever starts a walk must set it to 0 first.
 */
#include "game/ads/ads_caller_vo.h"

#include <exception>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/online/ad_networks.h"
#include "game/ads/ad_config.h"
#include "game/ads/ad_history.h"
#include "game/ads/admob_vo.h"
#include "game/ads/check_internet_connectivity_nq.h"

[[maybe_unused]] static const auto adsCallerType = sb::registerComponent<AdsCallerVo>("AdsCallerVo");

namespace {

const char* placeName(AdsCallerVo::AdLocation l) {
    switch (l) {
        case AdsCallerVo::AdLocation::MainMenu: return "MainMenu";
        case AdsCallerVo::AdLocation::Selection: return "Selection";
        case AdsCallerVo::AdLocation::Pause: return "Pause";
        case AdsCallerVo::AdLocation::GameEnd: return "GameEnd";
    }
    // Reached only if the value lies outside the four enumerators.
    return "MainMenu";
}

// A world without networks answers as one whose networks are all missing.
const sb::AdNetworks kNoNetworks{};

// Gives a reference in both cases, so callers test the single network pointers and never the
// service itself.
const sb::AdNetworks& nets(sb::World& w) {
    auto* n = w.service<sb::AdNetworks>();
    return n ? *n : kNoNetworks;
}

}  // namespace

void AdsCallerVo::onEnable() {
    // A caller in a scene's first objects comes up before the interface that brings the
    // checker: it asks once the frame has run.
    if (CheckInternetConnectivity_Nq::instance(world())) WaitToAdLoad();
    else startRoutine(waitForChecker(), "WaitForChecker");
}

sb::Routine AdsCallerVo::waitForChecker() {
    co_await sb::nextFrame();
    // One frame is the whole wait: if the checker is still missing, WaitToAdLoad logs the error
    // and nothing more is tried until the next enable.
    WaitToAdLoad();
}

void AdsCallerVo::WaitToAdLoad() {
    sb::World& w = world();
    // No attempt, so no loading card either: on a paused screen its own timer would
    // never run out.
    if (!AdConfig::of(w).adsEnabled || !sb::AppServices::of(w).networkReachable()) {
        removeLoadPanel();
        return;
    }
    CheckInternetConnectivity_Nq* checker = CheckInternetConnectivity_Nq::instance(w);
    if (!checker) {
        sb::logError("AdsCallerVo on '", object().path(), "': no CheckInternetConnectivity_Nq in the scene; no advert");
        return;
    }
    // The answer may come frames later, when this object may be destroyed or disabled. The Ref or
    // the active check then stops the callback, so no advert appears for a screen that has gone.
    sb::Ref<AdsCallerVo> self = this;
    checker->CheckInternetConnection([self](bool online, const sb::PingResult& p) {
        if (self && self->isActiveAndEnabled()) self->InternetResponce(online, p);
    });
}

void AdsCallerVo::InternetResponce(bool resp, const sb::PingResult&) {
    if (resp) {
        AdsCall();
        return;
    }
    // A slow line: AdMob first, then the rest of the order.
    count = 0;
    try {
        // If AdMob has nothing, attempt raises count to 1 and the walk goes on at AdPriority[1],
        // so entry 0 is passed over on this path.
        AdmobInterstitail();
    } catch (const std::exception& e) {
        removeLoadPanel();
        sb::logError(e.what());
    }
}

// Writes all four flags at once so that nothing from an earlier call survives; AdCallMnager reads
// them to choose the Chartboost location.
void AdsCallerVo::setFlags(bool mainMenuEnd, bool gameLoopEnd, bool staticLocation) {
    isMainMenuEnd = mainMenuEnd;
    isMainMenuStart = false;
    isGameLoopEnd = gameLoopEnd;
    isStatic = staticLocation;
}

void AdsCallerVo::AdsCall() {
    AdConfig& config = AdConfig::of(world());
    try {
        switch (adLocation) {
            case AdLocation::MainMenu:
                setFlags(true, false, false);
                // The first main menu of a run, before any other advert was asked for, has none.
                if (config.adsCount >= 1) ShowMainMenuAd();
                else config.adsCount = 1;
                break;
            case AdLocation::Selection:
                // Counted before showing, so a selection screen visited first already entitles the
                // next main menu to an advert: 0 becomes 1, and the main menu's test for at least
                // 1 passes.
                config.adsCount += 1;
                ShowSelectionAd();
                removeLoadPanel();
                break;
            case AdLocation::Pause:
                setFlags(false, false, true);
                ShowPauseAd();
                removeLoadPanel();
                // The game stays paused under the pause menu, whatever the advert did.
                time().timeScale = 0;
                break;
            case AdLocation::GameEnd:
                setFlags(false, true, false);
                count = 0;  // each sequence starts at the first position
                // The whole walk runs before this returns, since attempt calls back into
                // AdSequence; the panel below goes only after the last network was asked.
                AdSequence();
                config.adsCount += 1;
                removeLoadPanel();
                break;
        }
    } catch (const std::exception& e) {
        removeLoadPanel();
        sb::logError("AdsCallerVo on '", object().path(), "' at ", placeName(adLocation), ": ", e.what());
    }
}

// True needs the promotion switch, a Chartboost network and an advert for the location. A true
// answer therefore also proves the pointer non-null, which the show calls rely on.
bool AdsCallerVo::chartboostHas(const char* location) {
    sb::ChartboostNetwork* cb = nets(world()).chartboost;
    return AdConfig::of(world()).CB_Promotion && cb && cb->hasInterstitial(location);
}

void AdsCallerVo::removeLoadPanel() {
    if (AdloadP) world().destroy(AdloadP.get());
    // Clearing the reference makes a second call do nothing, which matters because AdsCall removes
    // the panel again after a Show method may have done so.
    AdloadP = nullptr;
}

namespace {

// Steps 1 to 3 shared by the main-menu and selection places.
template <class Caller>
void chartboostThenAdMob(Caller& c, sb::World& w, const char* showAt, const char* cacheAt, const std::function<bool(const char*)>& has,
                         const std::function<void()>& removePanel) {
    // The two callbacks stand in for chartboostHas and removeLoadPanel, which are private to
    // AdsCallerVo and out of reach of this free function.
    sb::ChartboostNetwork* cb = nets(w).chartboost;
    AdHistory& history = AdHistory::of(w);
    const char* place = placeName(c.adLocation);
    if (has(showAt)) {
        cb->showInterstitial(showAt);
        history.add(w, "Chartboost", "interstitial", place, true);
        removePanel();
        return;
    }
    // Chartboost had nothing to show, so it is asked to fetch an advert for a later visit, and
    // AdMob is still tried in this one.
    if (AdConfig::of(w).CB_Promotion && cb) {
        cb->cacheInterstitial(cacheAt);
        removePanel();
    }
    const bool ready = AdMob_Vo::IsInterstitialReady(w);
    // An AdMob miss is recorded too, whereas Chartboost enters the history here only when it
    // shows.
    history.add(w, "AdMob", "interstitial", place, ready);
    if (ready) {
        AdMob_Vo::ShowInterstitial(w);
        removePanel();
    }
}

}  // namespace

void AdsCallerVo::ShowMainMenuAd() {
    chartboostThenAdMob(*this, world(), "MainMenuEnd", "MainMenuEnd", [this](const char* l) { return chartboostHas(l); },
                        [this] { removeLoadPanel(); });
}

void AdsCallerVo::ShowSelectionAd() {
    chartboostThenAdMob(*this, world(), "Static", "MainMenuEnd", [this](const char* l) { return chartboostHas(l); },
                        [this] { removeLoadPanel(); });
}

void AdsCallerVo::pauseNetworks(bool panel) {
    sb::World& w = world();
    const sb::AdNetworks& n = nets(w);
    AdHistory& history = AdHistory::of(w);
    const char* place = placeName(adLocation);
    if (n.vela && n.vela->isReady()) {
        if (panel) removeLoadPanel();
        n.vela->show();
        history.add(w, "Vela", "interstitial", place, true);
        return;
    }
    if (n.applovin && n.applovin->hasPreloadedInterstitial()) {
        if (panel) removeLoadPanel();
        n.applovin->showInterstitial();
        history.add(w, "AppLovin", "interstitial", place, true);
        return;
    }
    // An AppLovin network with nothing loaded starts loading for a later call; this call moves on
    // to AdMob without waiting for it.
    if (n.applovin) n.applovin->preloadInterstitial();
    const bool ready = AdMob_Vo::IsInterstitialReady(w);
    history.add(w, "AdMob", "interstitial", place, ready);
    if (ready) {
        if (panel) removeLoadPanel();
        AdMob_Vo::ShowInterstitial(w);
    }
}

void AdsCallerVo::ShowPauseAd() { pauseNetworks(true); }

void AdsCallerVo::ShowGameEndAd() {
    sb::ChartboostNetwork* cb = nets(world()).chartboost;
    if (chartboostHas("GameLoopEnd")) {
        cb->showInterstitial("GameLoopEnd");
        AdHistory::of(world()).add(world(), "Chartboost", "interstitial", placeName(adLocation), true);
        return;
    }
    if (AdConfig::of(world()).CB_Promotion && cb) cb->cacheInterstitial("GameLoopEnd");
    pauseNetworks(false);
}

void AdsCallerVo::AdSequence() {
    try {
        const AdConfig& config = AdConfig::of(world());
        // Positions 0 to 3 are tried. A count of 4 ends both the walk and the recursion, so a
        // fifth entry is not read here.
        if (count >= 0 && count <= 3) AdCallMnager(config.AdPriority[count]);
    } catch (const std::exception& e) {
        removeLoadPanel();
        sb::logError(e.what());
    }
}

void AdsCallerVo::AdCallMnager(int adnum) {
    switch (adnum) {
        case int(AdNetwork::AdMob): AdmobInterstitail(); break;
        case int(AdNetwork::Vela): VelaInterstitail(); break;
        case int(AdNetwork::AppLovin): ApplovinInterstial(); break;
        case int(AdNetwork::Chartboost):
            // The first set flag wins. With none set no attempt runs and the walk stops, because
            // only attempt moves it on.
            if (isMainMenuStart) ChartBoostInterstitalMainMenuEnd();
            else if (isGameLoopEnd) ChartBoostInterstitalGameLoopEnd();
            else if (isStatic) ChartBoostInterstitalStatic();
            break;
        default: break;  // an unknown number ends the sequence
    }
}

// One step of the walk, recorded in the history before anything shows. If nothing is ready, count
// goes 0, 1, 2, 3, 4 and AdSequence then returns without a call. If position 1 is ready, its
// advert shows, count goes back to 0 and positions 2 and 3 are not asked.
void AdsCallerVo::attempt(bool ready, const char* network, const std::function<void()>& show) {
    AdHistory::of(world()).add(world(), network, "interstitial", placeName(adLocation), ready);
    if (ready) {
        show();
        count = 0;
    } else if (count <= 3) {
        count += 1;
        AdSequence();
    }
}

void AdsCallerVo::ChartBoostInterstitalMainMenuEnd() {
    attempt(chartboostHas("MainMenuEnd"), "Chartboost", [this] { nets(world()).chartboost->showInterstitial("MainMenuEnd"); });
}

void AdsCallerVo::ChartBoostInterstitalMainMenuStart() {
    attempt(chartboostHas("MainMenuStart"), "Chartboost", [this] { nets(world()).chartboost->showInterstitial("MainMenuStart"); });
}

void AdsCallerVo::ChartBoostInterstitalGameLoopEnd() {
    attempt(chartboostHas("GameLoopEnd"), "Chartboost", [this] { nets(world()).chartboost->showInterstitial("GameLoopEnd"); });
}

void AdsCallerVo::ChartBoostInterstitalStatic() {
    attempt(chartboostHas("Static"), "Chartboost", [this] { nets(world()).chartboost->showInterstitial("Static"); });
}

void AdsCallerVo::AdmobInterstitail() {
    attempt(AdMob_Vo::IsInterstitialReady(world()), "AdMob", [this] { AdMob_Vo::ShowInterstitial(world()); });
}

void AdsCallerVo::VelaInterstitail() {
    sb::VelaNetwork* vela = nets(world()).vela;
    // The lambda uses the pointer without a test because attempt runs it only when ready is true,
    // and that requires a non-null pointer.
    attempt(vela && vela->isReady(), "Vela", [vela] { vela->show(); });
}

void AdsCallerVo::ApplovinInterstial() {
    sb::AppLovinNetwork* a = nets(world()).applovin;
    const bool ready = a && a->hasPreloadedInterstitial();
    // This load cannot help the current attempt, whose answer was read above; it serves a later
    // one.
    if (!ready && a) a->preloadInterstitial();
    attempt(ready, "AppLovin", [a] { a->showInterstitial(); });
}

#pragma once
// One place in the flow where an interstitial may appear (main menu, selection
// screens, pause menu, leaving a level). Each time its object is enabled it checks
// that the device is online, then asks the networks in priority order until one has
// an advert ready. Every sequence starts at the first priority position.
#include <functional>
#include <span>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/online/app_services.h"

class AdsCallerVo : public sb::Component {
public:
    enum class AdLocation { MainMenu = 0, Selection = 1, Pause = 2, GameEnd = 3 };

    AdLocation adLocation = AdLocation::MainMenu;
    int count = 0;  // priority position of the current attempt
    bool isMainMenuEnd = false, isMainMenuStart = false, isGameLoopEnd = false, isStatic = false;
    sb::ObjectRef AdloadP;  // the loading panel; removed when an advert shows or the attempt ends

    template <class Visit> void fields(Visit& v) {
        v("adLocation", adLocation);
        v("AdloadP", AdloadP);
    }

    void onEnable() override;

    void WaitToAdLoad();
    void InternetResponce(bool resp, const sb::PingResult& p);
    void AdsCall();

    void ShowMainMenuAd();
    void ShowSelectionAd();
    void ShowPauseAd();
    void ShowGameEndAd();

    void AdSequence();
    void AdCallMnager(int adnum);

    void ChartBoostInterstitalMainMenuEnd();
    void ChartBoostInterstitalMainMenuStart();
    void ChartBoostInterstitalGameLoopEnd();
    void ChartBoostInterstitalStatic();
    void AdmobInterstitail();
    void VelaInterstitail();
    void ApplovinInterstial();

private:
    sb::Routine waitForChecker();
    void setFlags(bool mainMenuEnd, bool gameLoopEnd, bool isStatic);
    void removeLoadPanel();
    bool chartboostHas(const char* location);
    // The shape of every attempt: show and go back to position 0, or try the next.
    void attempt(bool ready, const char* network, const std::function<void()>& show);
    // Pause-menu steps 1 to 3; `panel` says whether the loading panel goes with them.
    void pauseNetworks(bool panel);
};

inline std::span<const sb::EnumEntry> enumNames(AdsCallerVo::AdLocation*) {
    static constexpr sb::EnumEntry e[] = {{"MainMenu", 0}, {"Selection", 1}, {"Pause", 2}, {"GameEnd", 3}};
    return e;
}

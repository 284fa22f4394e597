#pragma once
// The screens of the interface, shown and hidden by name, and the handlers of the
// common menu buttons. Its object is kept across scene loads, so one instance serves
// the whole run and a screen left visible stays visible in the next scene.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/frame/game_settings.h"
#include "game/frame/screen_flow.h"
#include "game/ui/ui_fader.h"
#include "game/ui/ui_screen.h"

class UIManager : public sb::Component, public ScreenFlow {
public:
    sb::Ref<UIFader> UI_fader;
    std::vector<std::shared_ptr<UI_Screen>> UIMenus;  // in content order; names may repeat
    sb::ObjectRef adsCallerEnd;                       // active for a while after leaving a level
    sb::AssetRef<GameSettings> gameSettings;          // loaded at creation; its timeScale is normal speed
    sb::ObjectRef quitPanel;
    sb::Ref<sb::ui::Text> coinsTextComplete;
    sb::Ref<sb::ui::Text> coinsTextFail;
    sb::ObjectRef watchVideoPanel;
    sb::Ref<sb::ui::Text> coinsTextMainMenu;
    // The store page of this app is this address with id=<package identifier>.
    std::string storePageLink = "https://play.google.com/store/apps/details";
    std::string moreGamesLink = "https://play.google.com/store/apps/developer?id=Sidebrawl";

    template <class Visit> void fields(Visit& v) {
        v("UI_fader", UI_fader);
        v("UIMenus", UIMenus);
        v("adsCallerEnd", adsCallerEnd);
        v("gameSettings", gameSettings);
        v("quitPanel", quitPanel);
        v("coinsTextComplete", coinsTextComplete);
        v("coinsTextFail", coinsTextFail);
        v("watchVideoPanel", watchVideoPanel);
        v("coinsTextMainMenu", coinsTextMainMenu);
        v("storePageLink", storePageLink);
        v("moreGamesLink", moreGamesLink);
    }

    void awake() override;

    void ShowMenu(const std::string& name, bool disableAllScreens, bool showFader) override;
    void ShowMenu(const std::string& name) { ShowMenu(name, true, true); }
    void CloseMenu(const std::string& name);
    void DisableAllScreens() override;
    // Through UI_fader; nothing without one.
    void FadeOut(float duration, float startDelay) override;
    // Some screen of that name is shown.
    bool IsShown(const std::string& name) const;
    void SetTouchScreenControls(const UI_Screen& UI);

    void Pause();
    void Resume();
    void Restart();
    void Home();
    void Next();
    void OnClickQuit();
    void QuitYes();
    void QuitNo();
    void RateUs();
    void MoreGames();
    void EnableAdsCallerEnd();
    void DisableAdsCallerEnd();
    void MissionComplete();
    void MissionFail();
    void RewardUser();

private:
    float normalTimeScale() const;
};

/*
 * Shows and hides named panels and builds the menu button handlers on top of that. Pause and
 * Resume pair a time scale with a change of screen; Home and Next ask the scene manager for a
 * scene and, once it accepts, switch on adsCallerEnd for a few seconds. ShowMenu and
 * SetTouchScreenControls call each other: a screen that has just been shown decides whether the
 * touch controls come with it.
 */
#include "game/ui/ui_manager.h"

#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/online/app_services.h"
#include "game/frame/global_game_settings.h"
#include "game/frame/input_manager.h"
#include "game/units/health_system.h"

namespace {

constexpr int kLevelCount = 20;           // Next wraps to the first level from here
constexpr float kAdsCallerEndTime = 5.0f;  // s of game time

// Reads the stored total on each call, so the label shows the coins saved up to that moment; an
// unset label is skipped.
void showCoins(const sb::Ref<sb::ui::Text>& label) {
    if (label) label->setText("Coins: " + std::to_string(sb::Preferences::get().getInt("Coins")));
}

}  // namespace

// ShowMenu is overloaded, so the cast picks the one-argument form, which hides the other screens
// and uses the fader.
[[maybe_unused]] static const auto uiManagerType =
    sb::registerComponent<UIManager>("UIManager")
        .answers("ShowMenu", static_cast<void (UIManager::*)(const std::string&)>(&UIManager::ShowMenu))
        .answers("CloseMenu", &UIManager::CloseMenu)
        .answers("DisableAllScreens", &UIManager::DisableAllScreens)
        .answers("Pause", &UIManager::Pause)
        .answers("Resume", &UIManager::Resume)
        .answers("Restart", &UIManager::Restart)
        .answers("Home", &UIManager::Home)
        .answers("Next", &UIManager::Next)
        .answers("OnClickQuit", &UIManager::OnClickQuit)
        .answers("QuitYes", &UIManager::QuitYes)
        .answers("QuitNo", &UIManager::QuitNo)
        .answers("RateUs", &UIManager::RateUs)
        .answers("MoreGames", &UIManager::MoreGames)
        .answers("EnableAdsCallerEnd", &UIManager::EnableAdsCallerEnd)
        .answers("DisableAdsCallerEnd", &UIManager::DisableAdsCallerEnd)
        .answers("MissionComplete", &UIManager::MissionComplete)
        .answers("MissionFail", &UIManager::MissionFail)
        .answers("RewardUser", &UIManager::RewardUser);

void UIManager::awake() {
    DisableAllScreens();
    object().setKeepOnSceneLoad(true);
    gameSettings = GameSettings::Load();
    if (!gameSettings) sb::logError("UIManager: no settings asset at \"GameSettings\"; resuming uses time scale 1");
}

// Hiding comes first, so a wanted panel that was already visible is switched off and on again when
// disableAllScreens is set. The loop does not stop at the first match, since entries may share a
// name.
void UIManager::ShowMenu(const std::string& name, bool disableAllScreens, bool showFader) {
    if (disableAllScreens) DisableAllScreens();
    // A copy: showing a panel runs its components, which may call back in here.
    const std::string wanted = name;
    // Copied for the same reason as the name. The entries are shared pointers, so the copy also
    // keeps each screen alive if a callback changes UIMenus during the loop.
    const auto menus = UIMenus;
    for (const auto& screen : menus) {
        if (!screen || screen->UI_Name != wanted) continue;
        if (sb::SceneObject* panel = screen->UI_Gameobject.get()) {
            panel->setActive(true);
            SetTouchScreenControls(*screen);
        } else {
            sb::log("no menu found with name: ", wanted);
        }
    }
    if (showFader && UI_fader) {
        UI_fader->object().setActive(true);
        UI_fader->Fade(UIFader::FADE::FadeIn, 0.5f, 0.3f);
    }
}

// Works on copies as ShowMenu does, because hiding a panel can run component code as well.
void UIManager::CloseMenu(const std::string& name) {
    const std::string wanted = name;
    const auto menus = UIMenus;
    for (const auto& screen : menus)
        if (screen && screen->UI_Name == wanted)
            if (sb::SceneObject* panel = screen->UI_Gameobject.get()) panel->setActive(false);
}

void UIManager::FadeOut(float duration, float startDelay) {
    if (UIFader* f = UI_fader.get()) f->Fade(UIFader::FADE::FadeOut, duration, startDelay);
}

void UIManager::DisableAllScreens() {
    const auto menus = UIMenus;
    for (const auto& screen : menus) {
        if (!screen) continue;
        if (sb::SceneObject* panel = screen->UI_Gameobject.get())
            panel->setActive(false);
        else
            sb::log("Null ref found in UI with name: ", screen->UI_Name);
    }
}

// Asks for activity in the hierarchy, so a panel that is itself active under an inactive parent
// counts as not shown.
bool UIManager::IsShown(const std::string& name) const {
    for (const auto& screen : UIMenus)
        if (screen && screen->UI_Name == name)
            if (const sb::SceneObject* panel = screen->UI_Gameobject.get(); panel && panel->activeInHierarchy()) return true;
    return false;
}

void UIManager::SetTouchScreenControls(const UI_Screen& UI) {
    // Ends the recursion: the touch controls are shown through ShowMenu, which calls this method
    // again for their own screen.
    if (UI.UI_Name == "TouchScreenControls") return;
    // Keyboard and joypad players keep whatever the touch-control screen shows.
    auto* input = world().findActive<InputManager>();
    if (!input || input->inputType != INPUTTYPE::TOUCHSCREEN) return;
    // The false keeps the other screens up; with true, the screen that asked for the controls
    // would be hidden by them.
    if (UI.showTouchControls)
        ShowMenu("TouchScreenControls", false, true);
    else
        CloseMenu("TouchScreenControls");
}

// The fallback of 1 means a missing settings asset cannot leave the game at the 0 set by Pause.
float UIManager::normalTimeScale() const { return gameSettings ? gameSettings->timeScale : 1.0f; }

// Stops game time, so waits counted in it, such as the one in EnableAdsCallerEnd, stand still
// until the scale is restored.
void UIManager::Pause() {
    time().timeScale = 0;
    ShowMenu("Pause", true, false);
}

void UIManager::Resume() {
    time().timeScale = normalTimeScale();
    ShowMenu("HUD", true, false);
}

void UIManager::Restart() { sb::SceneManager::of(world()).loadScene("01_Game"); }

// A scene that cannot be loaded leaves everything as it was (still paused, the menu
// still shown); the scene manager's error line names it.
void UIManager::Home() {
    if (!sb::SceneManager::of(world()).loadScene("00_MainMenu")) return;
    // Home can be chosen while paused, with the scale at 0. Without this the main menu would open
    // with game time stopped, and the timer started below would not run out.
    time().timeScale = normalTimeScale();
    EnableAdsCallerEnd();
}

void UIManager::Next() {
    if (!sb::SceneManager::of(world()).loadScene("01_Game")) return;
    int& currentLevelId = GlobalGameSettings::of(world()).currentLevelId;
    // Stepped only after the load was accepted, so a refused one keeps the current level.
    currentLevelId += 1;
    if (currentLevelId >= kLevelCount) currentLevelId = 0;
    EnableAdsCallerEnd();
}

void UIManager::OnClickQuit() {
    if (quitPanel) quitPanel->setActive(true);
}

void UIManager::QuitYes() { sb::AppServices::of(world()).quit(); }

void UIManager::QuitNo() {
    if (quitPanel) quitPanel->setActive(false);
}

void UIManager::RateUs() {
    auto& app = sb::AppServices::of(world());
    app.openLink(sb::withQuery(storePageLink, "id", app.packageId()));
}

void UIManager::MoreGames() { sb::AppServices::of(world()).openLink(moreGamesLink); }

void UIManager::EnableAdsCallerEnd() {
    if (adsCallerEnd) adsCallerEnd->setActive(true);
    // The switch-off is scheduled on this component, whose object is kept across scene loads, so
    // it still arrives after the change of scene.
    invoke("DisableAdsCallerEnd", kAdsCallerEndTime);
}

void UIManager::DisableAdsCallerEnd() {
    if (adsCallerEnd) adsCallerEnd->setActive(false);
}

void UIManager::MissionComplete() { showCoins(coinsTextComplete); }

void UIManager::MissionFail() { showCoins(coinsTextFail); }

// Gives 1 health to the first object tagged Player; without a player or a HealthSystem on it, the
// reward passes with no effect.
void UIManager::RewardUser() {
    auto players = world().findWithTag("Player");
    if (players.empty()) return;
    if (auto* health = players.front()->get<HealthSystem>()) health->AddHealth(1);
}

#pragma once
// A health bar of the HUD. The player's bar shows the player's health, portrait and
// name (taken again from each new player, as the interface outlives scenes), and below
// half health offers a rewarded video that pauses the game and restores health when
// watched. The enemy bar shows whichever enemy was hit last and hides once that enemy
// is dead.
#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/ads/reward_receiver.h"
#include "game/frame/game_settings.h"
#include "game/ui/rewarded_video.h"

class UIHUDHealthBar : public sb::Component, public LevelRewardReceiver {
public:
    sb::Ref<sb::ui::Text> nameField;          // name of the unit shown
    sb::Ref<sb::ui::Image> playerPortrait;    // player's bar only
    sb::Ref<sb::ui::Slider> HpSlider;         // value: health as a fraction, 0..1
    bool isPlayer = false;                    // else the enemy bar
    sb::ObjectRef watchVideoPanel;            // the rewarded-video offer (player's bar)
    sb::AssetRef<GameSettings> gameSettings;  // loaded at start; its timeScale resumes the game
    bool isRewardedPanelShown = false;        // the offer is scheduled; cleared on enable and disable
    // The colour-safe palette, used while the player has it on: blue against orange
    // (the enemy bar sets its own) over a neutral track, told apart by brightness too.
    sb::Color colourSafeFill{0.34f, 0.71f, 0.91f};
    sb::Color colourSafeTrack{0.17f, 0.18f, 0.23f};

    template <class Visit> void fields(Visit& v) {
        v("nameField", nameField);
        v("playerPortrait", playerPortrait);
        v("HpSlider", HpSlider);
        v("isPlayer", isPlayer);
        v("watchVideoPanel", watchVideoPanel);
        v("gameSettings", gameSettings);
        v("isRewardedPanelShown", isRewardedPanelShown);
        v("colourSafeFill", colourSafeFill);
        v("colourSafeTrack", colourSafeTrack);
    }

    void onEnable() override;
    void onDisable() override;
    void start() override;

    // Handler of HealthSystem::onHealthChange: health as a fraction of the maximum, and the unit.
    void UpdateHealth(float percentage, sb::SceneObject* go);
    void EnableWatchVideoPanel();
    void CloseWatchVideoPanel();
    void WatchRewardedVide();
    void ShowRewardedAd();
    void HandleShowResult(ShowResult result);
    void RewardUser() override;
    bool TakesLevelReward() const override { return isPlayer; }
    void HideOnDestroy();
    void SetPlayerPortraitAndName();

    // The bar in the palette the player chose: the authored one or the colour-safe one.
    void applyPalette();

private:
    void restoreTimeScale();
    sb::ui::Image* fillImage() const;
    sb::ui::Image* trackImage() const;

    sb::ObjectRef shownPlayer_;  // whose portrait and name the bar shows
    bool authoredKept_ = false;
    sb::Color authoredFill_, authoredTrack_;
};

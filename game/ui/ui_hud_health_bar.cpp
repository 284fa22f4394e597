/*
 * Shows either the player's health or that of the enemy last hit, depending on isPlayer, fed by
 * the shared health event between enable and disable. The player's bar also follows a change of
 * player object and, once per enable, offers a rewarded video when health falls below half. The
 * offer stops game time, and closing it or receiving the reward starts it again. The enemy's bar
 * stays hidden until a hit and hides again after a death. Colours are reapplied on every relevant
 * health event, from the authored ones or the colour-safe pair.
 */
#include "game/ui/ui_hud_health_bar.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "game/enemies/enemy_actions.h"
#include "game/frame/player_options.h"
#include "game/units/health_system.h"

[[maybe_unused]] static const auto uiHudHealthBarType =
    sb::registerComponent<UIHUDHealthBar>("UIHUDHealthBar")
        .answers("EnableWatchVideoPanel", &UIHUDHealthBar::EnableWatchVideoPanel)
        .answers("CloseWatchVideoPanel", &UIHUDHealthBar::CloseWatchVideoPanel)
        .answers("WatchRewardedVide", &UIHUDHealthBar::WatchRewardedVide)
        .answers("RewardUser", &UIHUDHealthBar::RewardUser)
        .answers("HideOnDestroy", &UIHUDHealthBar::HideOnDestroy);

namespace {

// Takes the first object tagged "Player"; null when there is none or it has no HealthSystem.
HealthSystem* playerHealth(sb::World& world) {
    auto players = world.findWithTag("Player");
    return players.empty() ? nullptr : players.front()->get<HealthSystem>();
}

}  // namespace

void UIHUDHealthBar::onEnable() {
    isRewardedPanelShown = false;
    HealthSystem::onHealthChange(world()).subscribe(this, &UIHUDHealthBar::UpdateHealth);
}

void UIHUDHealthBar::onDisable() {
    HealthSystem::onHealthChange(world()).unsubscribe(this);
    isRewardedPanelShown = false;
}

void UIHUDHealthBar::start() {
    applyPalette();
    if (isPlayer)
        SetPlayerPortraitAndName();
    else
        invoke("HideOnDestroy", time().deltaTime);  // a frame on: hidden whatever the content left showing
    gameSettings = GameSettings::Load();
    if (!gameSettings && isPlayer)
        sb::logError("UIHUDHealthBar on '", object().path(),
                     "': no settings asset at \"GameSettings\"; closing the video offer resumes at time scale 1");
}

void UIHUDHealthBar::SetPlayerPortraitAndName() {
    if (!playerPortrait) return;
    auto players = world().findWithTag("Player");
    if (players.empty()) return;
    const HealthSystem* health = players.front()->get<HealthSystem>();
    if (!health) return;
    shownPlayer_ = players.front();
    playerPortrait->setOverrideSprite(health->HUDPortrait.shared());
    if (nameField) nameField->setText(health->PlayerName);
}

// Called for every unit's health change, so each bar filters by tag. `percentage` runs from 0 to
// 1, as the half mark at 0.5 shows.
void UIHUDHealthBar::UpdateHealth(float percentage, sb::SceneObject* go) {
    if (!go) return;
    // The choice may have changed in the pause menu since the last hit.
    applyPalette();
    if (isPlayer) {
        if (!go->compareTag("Player")) return;
        // The interface outlives scenes: a player made by a later scene (another
        // character, perhaps) brings its own portrait and name.
        if (shownPlayer_.get() != go) {
            // Recorded here too, because the call below returns early when there is no portrait
            // image, and every later hit would then repeat it.
            shownPlayer_ = go;
            SetPlayerPortraitAndName();
        }
        if (!HpSlider) return;
        HpSlider->setValue(percentage);
        if (HpSlider->value() < 0.5f && !isRewardedPanelShown && RewardedVideo::AnyReady(world())) {
            // Set when the offer is scheduled, not when it opens, so further hits during the
            // one-second delay can't schedule another. Healing and dropping below half again
            // brings no second offer until the bar is re-enabled.
            isRewardedPanelShown = true;
            invoke("EnableWatchVideoPanel", 1.0f);
        }
        return;
    }
    if (!go->compareTag("Enemy")) return;
    if (HpSlider) {
        // HideOnDestroy switches the slider off, so each enemy hit has to switch it back on.
        HpSlider->object().setActive(true);
        HpSlider->setValue(percentage);
    }
    if (nameField) {
        const EnemyActions* enemy = go->get<EnemyActions>();
        nameField->setText(enemy ? enemy->enemyName : std::string());
    }
    // The pending hide is not cancelled by later hits: the bar goes 2 s after any death.
    if (percentage == 0) invoke("HideOnDestroy", 2.0f);
}

void UIHUDHealthBar::EnableWatchVideoPanel() {
    if (watchVideoPanel) watchVideoPanel->setActive(true);
    time().timeScale = 0;
}

void UIHUDHealthBar::CloseWatchVideoPanel() {
    if (watchVideoPanel) watchVideoPanel->setActive(false);
    restoreTimeScale();
}

void UIHUDHealthBar::WatchRewardedVide() { ShowRewardedAd(); }

void UIHUDHealthBar::ShowRewardedAd() {
    sb::World& w = world();
    if (RewardedVideo::VelaReady(w)) {
        // The result arrives later, when this bar may be gone, so the callback holds a reference
        // it can test instead of a bare `this`.
        sb::Ref<UIHUDHealthBar> self = this;
        RewardedVideo::ShowVela(w, [self](ShowResult result) {
            if (self) self->HandleShowResult(result);
        });
    } else if (RewardedVideo::AppLovinReady(w)) {
        RewardedVideo::ShowAppLovin(w);
    }
    // Nothing ready: the offer stays open, the game paused, until its close button.
}

void UIHUDHealthBar::HandleShowResult(ShowResult result) {
    switch (result) {
        case ShowResult::Finished:
            sb::log("The ad was successfully shown.");
            // A watched video rewards through every player's bar, whichever bar started it.
            for (UIHUDHealthBar* bar : world().findAllActive<UIHUDHealthBar>())
                if (bar->isPlayer) bar->RewardUser();
            break;
        // Neither a skipped nor a failed video closes the offer: the panel stays open and the game
        // paused.
        case ShowResult::Skipped: sb::log("The ad was skipped before reaching the end."); break;
        case ShowResult::Failed: sb::logError("The ad failed to be shown."); break;
    }
}

// Ends the offer as CloseWatchVideoPanel does, then adds 100 health to the first player, if there
// is one.
void UIHUDHealthBar::RewardUser() {
    restoreTimeScale();
    if (watchVideoPanel) watchVideoPanel->setActive(false);
    if (HealthSystem* health = playerHealth(world())) health->AddHealth(100);
}

void UIHUDHealthBar::HideOnDestroy() {
    if (HpSlider) HpSlider->object().setActive(false);
    if (nameField) nameField->setText("");
}

void UIHUDHealthBar::restoreTimeScale() { time().timeScale = gameSettings ? gameSettings->timeScale : 1.0f; }

// Null when the slider, its fill rectangle or the image on it is missing; applyPalette then skips
// that part.
sb::ui::Image* UIHUDHealthBar::fillImage() const {
    const sb::ui::RectTransform* fill = HpSlider ? HpSlider->fillRect.get() : nullptr;
    return fill ? fill->object().get<sb::ui::Image>() : nullptr;
}

// The track is the image on the parent of the fill's object.
sb::ui::Image* UIHUDHealthBar::trackImage() const {
    const sb::ui::RectTransform* fill = HpSlider ? HpSlider->fillRect.get() : nullptr;
    sb::SceneObject* track = fill ? fill->object().parent() : nullptr;
    return track ? track->get<sb::ui::Image>() : nullptr;
}

void UIHUDHealthBar::applyPalette() {
    sb::ui::Image* fill = fillImage();
    sb::ui::Image* track = trackImage();
    // The authored colours are read only once, before the first recolouring. Reading them on a
    // later call could take the colour-safe pair for the authored one, and switching the option
    // off would no longer restore the look.
    if (!authoredKept_) {
        if (fill) authoredFill_ = fill->color();
        if (track) authoredTrack_ = track->color();
        authoredKept_ = true;
    }
    const bool safe = PlayerOptions::of(world()).colourSafeBars;
    if (fill) fill->setColor(safe ? colourSafeFill : authoredFill_);
    if (track) track->setColor(safe ? colourSafeTrack : authoredTrack_);
}

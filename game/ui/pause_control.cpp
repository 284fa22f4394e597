#include "game/ui/pause_control.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/frame/input_manager.h"
#include "game/ui/back_press.h"
#include "game/ui/ui_manager.h"

[[maybe_unused]] static const auto pauseControlType = sb::registerComponent<PauseControl>("PauseControl");

void PauseControl::onEnable() { InputManager::onInputEvent(world()).subscribe(this, &PauseControl::OnInputEvent); }

void PauseControl::onDisable() { InputManager::onInputEvent(world()).unsubscribe(this); }

// A panel opened over the pause screen (the settings) takes the press as its back
// button would, so it never stays open behind the game to reappear at the next pause.
void PauseControl::resumeOrCloseTop(UIManager& ui) {
    if (BackPressTarget* top = topBackPressTarget(world())) top->OnBackPress();
    else ui.Resume();
}

void PauseControl::OnInputEvent(const std::string& inputAction, BUTTONSTATE buttonState) {
    if (buttonState != BUTTONSTATE::PRESS || inputAction != action) return;
    UIManager* ui = get<UIManager>();
    if (!ui) {
        sb::logError("PauseControl: no UIManager on \"", object().name(), "\"");
        return;
    }
    const bool quitOpen = ui->quitPanel && ui->quitPanel->activeSelf();
    const bool paused = ui->IsShown("Pause"), playing = ui->IsShown("HUD");
    // Escape also raises "Cancel": when a menu's back button took this press, leave it.
    if (!(quitOpen || paused || playing) || !claimBackPress(world())) return;
    if (quitOpen) ui->QuitNo();
    else if (paused) resumeOrCloseTop(*ui);
    else ui->Pause();
}

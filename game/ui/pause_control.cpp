#include "game/ui/pause_control.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/frame/input_manager.h"
#include "game/ui/ui_manager.h"

[[maybe_unused]] static const auto pauseControlType = sb::registerComponent<PauseControl>("PauseControl");

void PauseControl::onEnable() { InputManager::onInputEvent(world()).subscribe(this, &PauseControl::OnInputEvent); }

void PauseControl::onDisable() { InputManager::onInputEvent(world()).unsubscribe(this); }

void PauseControl::OnInputEvent(const std::string& inputAction, BUTTONSTATE buttonState) {
    if (buttonState != BUTTONSTATE::PRESS || inputAction != action) return;
    UIManager* ui = get<UIManager>();
    if (!ui) {
        sb::logError("PauseControl: no UIManager on \"", object().name(), "\"");
        return;
    }
    if (ui->quitPanel && ui->quitPanel->activeSelf()) ui->QuitNo();
    else if (ui->IsShown("Pause")) ui->Resume();
    else if (ui->IsShown("HUD")) ui->Pause();
}

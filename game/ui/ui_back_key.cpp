#include "game/ui/ui_back_key.h"

#include "engine/core/component_registry.h"
#include "engine/input/input.h"
#include "game/ui/back_press.h"

[[maybe_unused]] static const auto uiBackKeyType = sb::registerComponent<UIBackKey>("UIBackKey");

void UIBackKey::lateUpdate() {
    if (!sb::Input::of(world()).backPressed()) return;
    BackPressTarget* top = topBackPressTarget(world());
    if (top && claimBackPress(world())) top->OnBackPress();
}

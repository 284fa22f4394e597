#include "game/frame/ui_button.h"

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

[[maybe_unused]] static const auto uiButtonType = sb::registerComponent<UIButton>("UIButton");

void UIButton::start() {
    if (!inputmanager) inputmanager = world().findActive<InputManager>();
    showPressed();
}

void UIButton::OnPointerDown(sb::ui::PointerEventData&) {
    ++held_;
    showPressed();
    if (!inputmanager) inputmanager = world().findActive<InputManager>();
    if (inputmanager && !actionDown.empty()) inputmanager->OnTouchScreenInputEvent(actionDown, BUTTONSTATE::PRESS);
}

void UIButton::OnPointerUp(sb::ui::PointerEventData&) {
    if (held_ == 0) return;
    --held_;
    showPressed();
    release();
}

// The event system gives a hidden button no release: a finger lifted while the
// controls were away (the pause screen) would leave Defend held for good.
void UIButton::onDisable() {
    const bool wasHeld = held_ > 0;
    held_ = 0;
    showPressed();
    if (wasHeld) release();
}

void UIButton::release() {
    if (inputmanager && !actionUp.empty()) inputmanager->OnTouchScreenInputEvent(actionUp, BUTTONSTATE::RELEASE);
}

void UIButton::showPressed() {
    if (pressedLook) pressedLook->setActive(held_ > 0);
}

/*
 * Times how long the button on the same object is held and sends its press action again, straight
 * to the input manager.
 */
#include "game/frame/touch_repeat.h"

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/frame/input_manager.h"
#include "game/frame/player_options.h"
#include "game/frame/ui_button.h"

[[maybe_unused]] static const auto touchRepeatType = sb::registerComponent<TouchRepeat>("TouchRepeat");

void TouchRepeat::update() {
    const UIButton* button = get<UIButton>();
    if (!button || button->held() == 0 || button->actionDown.empty() || !PlayerOptions::of(world()).touchRepeat) {
        held_ = 0;
        repeats_ = 0;
        return;
    }
    held_ += time().deltaTime;
    // With the default times, repeats fall due at 0.35, 0.60 and 0.85 s; counting from the total
    // keeps a late frame from shifting later ones.
    if (held_ < delay + interval * float(repeats_)) return;
    ++repeats_;
    InputManager* input = button->inputmanager.get();
    if (!input) input = world().findActive<InputManager>();
    if (input) input->OnTouchScreenInputEvent(button->actionDown, BUTTONSTATE::PRESS);
}

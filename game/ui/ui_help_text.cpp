#include "game/ui/ui_help_text.h"

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "game/units/math_utilities.h"

[[maybe_unused]] static const auto uiHelpTextType = sb::registerComponent<UIHelpText>("UIHelpText");

void UIHelpText::onEnable() {
    if (!started_) return;
    sb::ui::RectTransform::of(object()).anchoredPosition = home_;
    startRoutine(HideMenu(MenuDisplayTime), "HideMenu");
}

void UIHelpText::start() {
    if (!inputmanager) inputmanager = world().findActive<InputManager>();
    started_ = true;
    home_ = sb::ui::RectTransform::of(object()).anchoredPosition;
    startRoutine(HideMenu(MenuDisplayTime), "HideMenu");
}

void UIHelpText::update() {
    if (!inputmanager || inputmanager->inputType == INPUTTYPE::KEYBOARD) return;
    // Off before this frame is drawn; the removal itself waits for the end of the frame.
    object().setActive(false);
    world().destroy(&object());
}

sb::Routine UIHelpText::HideMenu(float delay) {
    co_await sb::seconds(delay);
    auto& rect = sb::ui::RectTransform::of(object());
    const sb::Vec2 start = rect.anchoredPosition;
    const sb::Vec2 end = start + sb::Vec2{0, rect.height()};
    // A zero or negative slide time ends the slide at once.
    for (float t = 0; t < 1 && LerpTime > 0;) {
        rect.anchoredPosition = start + (end - start) * MathUtilities::CoSinLerp(0, 1, t);
        t += time().deltaTime / LerpTime;
        co_await sb::nextFrame();
    }
    rect.anchoredPosition = end;
    if (DestroyOnFinish) world().destroy(&object());
}

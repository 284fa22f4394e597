/*
 * Shows the keyboard help panel for a while, slides it up by its own height and, if so set,
 * destroys it. The first showing begins in start, which records the home position and relabels the
 * key caps; later enables put the panel back there and begin the wait again. Each frame also
 * checks the input device and removes the panel once it isn't the keyboard.
 */
#include "game/ui/ui_help_text.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/frame/input_bindings.h"
#include "game/frame/stored_bindings.h"
#include "game/units/math_utilities.h"

[[maybe_unused]] static const auto uiHelpTextType = sb::registerComponent<UIHelpText>("UIHelpText");

void UIHelpText::onEnable() {
    // The first enable comes before start, when home_ is not yet known; start launches that first
    // wait itself.
    if (!started_) return;
    sb::ui::RectTransform::of(object()).anchoredPosition = home_;
    startRoutine(HideMenu(MenuDisplayTime), "HideMenu");
}

void UIHelpText::start() {
    if (!inputmanager) inputmanager = world().findActive<InputManager>();
    started_ = true;
    // Must be read before the slide moves the panel, or later showings would begin from a shifted
    // place.
    home_ = sb::ui::RectTransform::of(object()).anchoredPosition;
    showBoundKeys();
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
        // With a LerpTime of 2 and frames of 0.02 s, t grows by 0.01 a frame, so the slide takes
        // about 100 frames.
        t += time().deltaTime / LerpTime;
        co_await sb::nextFrame();
    }
    // The loop ends without drawing t = 1, so the exact end is set here.
    rect.anchoredPosition = end;
    if (DestroyOnFinish) world().destroy(&object());
}

namespace {

// Searches depth first below `o`, not `o` itself, and returns the first match or null.
sb::SceneObject* findNamed(sb::SceneObject& o, std::string_view name) {
    for (sb::SceneObject* c : o.children()) {
        if (c->name() == name) return c;
        if (sb::SceneObject* f = findNamed(*c, name)) return f;
    }
    return nullptr;
}

}  // namespace

void UIHelpText::showBoundKeys() {
    if (!inputmanager) return;
    const InputControls defaults = defaultBindings(BindingList::Keyboard);
    auto first = [](const InputControls& list, std::string_view action) {
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c && c->Action == action; });
        return it == list.end() ? sb::Key::None : (*it)->key;
    };
    for (std::string_view action : {"Punch", "Kick", "Jump", "Defend", "Run", "Pause"}) {
        sb::SceneObject* row = findNamed(object(), action);
        sb::SceneObject* cap = row ? row->find("Key") : nullptr;
        sb::SceneObject* label = cap ? cap->find("Label") : nullptr;
        auto* text = label ? label->get<sb::ui::Text>() : nullptr;
        if (!text) continue;
        // The caps as drawn name the default keys in their own short words ("Shift").
        const sb::Key bound = first(inputmanager->keyBoardControls, action);
        // An action with no binding, or still on its default key, keeps the cap as drawn.
        if (bound == sb::Key::None || bound == first(defaults, action)) continue;
        std::string shown = keyLabel(bound);
        text->setText(shown);
        // One letter fits the small cap; a word takes the wide one.
        sb::ui::RectTransform::of(*cap).sizeDelta.x = shown.size() <= 1 ? 36.0f : 92.0f;
        if (shown.size() > 6) text->setFontSize(std::min(text->fontSize(), 16));
    }
}

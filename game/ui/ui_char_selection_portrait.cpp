/*
 * Keeps a portrait's Selected flag and its highlight object in step, and passes clicks to the
 * enclosing character screen, which clears the other portraits.
 */
#include "game/ui/ui_char_selection_portrait.h"

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "game/ui/ui_char_selection.h"

[[maybe_unused]] static const auto portraitType =
    sb::registerComponent<UICharSelectionPortrait>("UICharSelectionPortrait").answers("OnClick", &UICharSelectionPortrait::OnClick);

void UICharSelectionPortrait::awake() { btn_ = object().get<sb::ui::Button>(); }

void UICharSelectionPortrait::OnClick() {
    // Outside such a screen there are no neighbours to clear, so it only lights itself.
    if (auto* screen = object().getInParent<UICharSelection>()) screen->Highlight(*this);
    else SetSelected(true);
}

void UICharSelectionPortrait::SetSelected(bool on) {
    Selected = on;
    showHighlight();
}

void UICharSelectionPortrait::showHighlight() {
    if (highlight) highlight->setActive(Selected);
}

/*
 * Ties a label to one player option. awake() resolves the key to choice_, which the stepping and
 * label methods test before use; Next() and Previous() step the option through PlayerOptions,
 * reapply the text scale and redraw through show().
 */
#include "game/ui/option_row.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

[[maybe_unused]] static const auto optionRowType = sb::registerComponent<OptionRow>("OptionRow")
                                                       .answers("Next", &OptionRow::Next)
                                                       .answers("Previous", &OptionRow::Previous);

void OptionRow::awake() {
    choice_ = PlayerOptions::choice(choice.c_str());
    if (!choice_) {
        sb::logError("OptionRow on '", object().path(), "': \"", choice, "\" is no player option; the row does nothing");
        return;
    }
    // After this check labels is either empty or as long as the option's values, so one index
    // serves both.
    if (labels.size() != choice_->values.size()) {
        sb::logError("OptionRow on '", object().path(), "': ", labels.size(), " labels for the ", choice_->values.size(),
                     " values of \"", choice, "\"; the values are shown as numbers");
        labels.clear();
    }
}

void OptionRow::onEnable() { show(); }

void OptionRow::Next() {
    if (!choice_) return;
    PlayerOptions& o = PlayerOptions::of(world());
    o.step(*choice_, 1);
    // Run after every step, since the row does not check whether its option is the text scale.
    o.applyTextScale(world());
    show();
}

void OptionRow::Previous() {
    if (!choice_) return;
    PlayerOptions& o = PlayerOptions::of(world());
    o.step(*choice_, -1);
    o.applyTextScale(world());
    show();
}

std::string OptionRow::shownLabel() const {
    if (!choice_) return {};
    const int v = PlayerOptions::of(world()).get(*choice_);
    const auto at = std::ranges::find(choice_->values, v);
    const size_t i = size_t(at - choice_->values.begin());
    // A value missing from the list gives an index equal to the list's size, which no label has,
    // so the number itself is shown.
    return i < labels.size() ? labels[i] : std::to_string(v);
}

void OptionRow::show() {
    if (valueText) valueText->setText(shownLabel());
}

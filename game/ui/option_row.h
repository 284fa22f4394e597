#pragma once
// One row of the game and accessibility panels: a stored player option and the label
// that shows its value. "Next" (its value button) steps to the following value,
// wrapping, stores it and shows it; the shown label follows the option when enabled.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/frame/player_options.h"

class OptionRow : public sb::Component {
public:
    std::string choice;                // a PlayerOptions preference key ("Difficulty")
    std::vector<std::string> labels;   // one per value, in the option's order
    sb::Ref<sb::ui::Text> valueText;

    template <class Visit> void fields(Visit& v) {
        v("choice", choice);
        v("labels", labels);
        v("valueText", valueText);
    }

    void awake() override;
    void onEnable() override;

    void Next();
    void Previous();
    // The label of the option's current value.
    std::string shownLabel() const;

private:
    void show();

    const PlayerOptions::Choice* choice_ = nullptr;  // none: the row shows nothing and does nothing
};

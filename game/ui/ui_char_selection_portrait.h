#pragma once
// Marks a portrait of the character screen. The screen's arrows move `Selected` from
// portrait to portrait; the highlight object shows it, and the screen shows the
// highlighted character's picture.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"

class UICharSelectionPortrait : public sb::Component {
public:
    bool Selected = false;
    sb::ObjectRef highlight;  // shown exactly while Selected

    template <class Visit> void fields(Visit& v) { v("highlight", highlight); }

    void awake() override;
    void onEnable() override { showHighlight(); }

    // The portrait's own button, taken from its object at creation.
    sb::ui::Button* btn() const { return btn_.get(); }
    // Highlights this portrait and has its screen show the character.
    void OnClick();
    void SetSelected(bool on);

private:
    void showHighlight();
    sb::Ref<sb::ui::Button> btn_;
};

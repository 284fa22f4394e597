#pragma once
// A level entry that is a menu button of its own: it carries its level record and, when
// pressed, submitted or touched, makes that level current and loads the record's scene
// with a fade, once; presses while the load is pending are ignored. A locked entry (its
// button not interactable) starts nothing.
#include "engine/ui/event_data.h"
#include "game/frame/level_data.h"
#include "game/ui/ui_button_events.h"

class UILevelItem : public UIButtonEvents {
public:
    LevelData levelData;

    template <class Visit> void fields(Visit& v) {
        UIButtonEvents::fields(v);
        v("levelData", levelData);
    }

    void OnSubmit(sb::ui::BaseEventData& eventData) override;
    // Touching the entry starts the level at once, without waiting for the release.
    void OnPointerDown(sb::ui::PointerEventData& eventData) override;
};

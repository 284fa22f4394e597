#pragma once
// The phone's back key (Escape) where no input manager turns it into "Cancel": by touch
// the manager polls no keys, so this presses the back button of the menu on top
// (UIButtonEvents.pressOnBack) itself. With keys the "Cancel" press has already taken
// the key by the time this looks.
#include "engine/core/component.h"

class UIBackKey : public sb::Component {
public:
    template <class Visit> void fields(Visit&) {}

    void lateUpdate() override;
};

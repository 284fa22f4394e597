#pragma once
// One screen of the interface: a panel shown and hidden by name.
#include <string>

#include "engine/core/ref.h"

struct UI_Screen {
    std::string UI_Name;             // compared exactly
    sb::ObjectRef UI_Gameobject;     // the panel; shown means active
    bool showTouchControls = false;  // the touch controls come up with this screen

    template <class Visit> void fields(Visit& v) {
        v("UI_Name", UI_Name);
        v("UI_Gameobject", UI_Gameobject);
        v("showTouchControls", showTouchControls);
    }
};

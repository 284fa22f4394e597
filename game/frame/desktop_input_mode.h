#pragma once
// Next to the InputManager: on the desktop, points the manager at the device the player
// is using (after the manager has switched itself to touch), at every frame start,
// before anything reads input. Without the engine's ActiveDevice (a touch device) it
// leaves the manager alone.
#include "engine/core/component.h"

class InputManager;

class DesktopInputMode : public sb::Component {
public:
    template <class Visit> void fields(Visit&) {}

    void onEnable() override;
    void start() override;
    void onDisable() override;

private:
    void Apply();
    bool reported_ = false;
};

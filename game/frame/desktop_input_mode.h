#pragma once
// After the InputManager on its object: on the desktop, points the manager at the device
// the player is using, as soon as it is enabled (right after the manager's own switch to
// touch, before the scene shows its first screen) and at every frame start, before
// anything reads input. Without the engine's ActiveDevice (a touch device) it leaves the
// manager alone.
#include "engine/core/component.h"

class InputManager;

class DesktopInputMode : public sb::Component {
public:
    template <class Visit> void fields(Visit&) {}

    void onEnable() override;
    void onDisable() override;

private:
    void Apply();
    bool reported_ = false;
};

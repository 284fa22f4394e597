#pragma once
// In the start-up scene: after a few seconds of game time, on to the scene at build
// index 1.
#include "engine/core/component.h"

class SceneSwitch_Vo : public sb::Component {
public:
    int delay = 3;  // s of game time

    template <class Visit> void fields(Visit& v) { v("time", delay); }

    void start() override;
    void SwitchScene();
};

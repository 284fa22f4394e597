#pragma once
// Removes its object a set time of game time after the object first becomes active.
#include "engine/core/component.h"

class TimeToLive : public sb::Component {
public:
    float LifeTime = 1;  // s of game time

    template <class Visit> void fields(Visit& v) { v("LifeTime", LifeTime); }

    void awake() override;
    void DestroyGO();
};

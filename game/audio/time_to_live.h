#pragma once
// Removes its object LifeTime seconds of game time after its start, so a LifeTime set
// right after adding the component still counts.
#include "engine/core/component.h"

class TimeToLive : public sb::Component {
public:
    float LifeTime = 1;  // s of game time

    template <class Visit> void fields(Visit& v) { v("LifeTime", LifeTime); }

    void start() override;
    void DestroyGO();
};

#pragma once
// Chartboost's events while enabled: each writes its log line, and a displayed
// interstitial pauses all game sound until it is dismissed or closed.
#include "engine/core/component.h"

class ChartBoostListeners : public sb::Component {
public:
    template <class Visit> void fields(Visit&) {}

    void onEnable() override;
    void onDisable() override;
};

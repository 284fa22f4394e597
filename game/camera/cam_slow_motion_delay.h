#pragma once
// Slows the whole game for a span of real time, then restores the configured speed.
#include "engine/core/component.h"

class CamSlowMotionDelay : public sb::Component {
public:
    float slowMotionTimeScale = 0.2f;  // global time scale while slowed

    template <class Visit> void fields(Visit& v) { v("slowMotionTimeScale", slowMotionTimeScale); }

    // Replaces a slow motion still running; the replaced one does not restore the speed.
    // Nothing while the player has turned slow motion off.
    void StartSlowMotionDelay(float duration);

private:
    sb::Routine SlowMotionRoutine(float duration);
};

#pragma once
// Shakes the main camera by offsetting its local position along three curves. The
// camera sits at local zero under the follow rig, so the two combine.
#include "engine/anim/curve.h"
#include "engine/core/component.h"

class CamShake : public sb::Component {
public:
    sb::AnimationCurve camShakeY;  // offset, world units, over shake progress
    sb::AnimationCurve camShakeX;
    sb::AnimationCurve camShakeZ;
    float multiplier = 1;          // scales every shake's intensity
    bool randomize = false;        // flip each axis by a random sign per shake
    float time = 0.5f;             // progress runs at 1/time per second up to time itself

    template <class Visit> void fields(Visit& v) {
        v("camShakeY", camShakeY);
        v("camShakeX", camShakeX);
        v("camShakeZ", camShakeZ);
        v("multiplier", multiplier);
        v("randomize", randomize);
        v("time", time);
    }

    // Starts one more shake; shakes already running carry on alongside. None while the
    // player has turned screen shake off.
    void Shake(float intensity);
    // -1 or +1.
    int getRandomValue() const;

private:
    sb::Routine DoShake(float scale);
};

#pragma once
// A level's own camera ends: put in the level, it sets the scene's camera follow to them
// when the level starts, since the camera rig is shared by every level.
#include "engine/core/component.h"

class CameraEnds : public sb::Component {
public:
    float MinLeft = 0;    // world x of the left end (the larger x)
    float MaxRight = 0;   // world x of the right end (the smaller x)

    template <class Visit> void fields(Visit& v) {
        v("MinLeft", MinLeft);
        v("MaxRight", MaxRight);
    }

    void start() override;
};

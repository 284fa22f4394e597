#pragma once
// Keeps far scenery (sky, moon, rain) in view however long the level: the object
// copies a share of the main camera's sideways travel. 1 stays fixed on screen like the
// sky; 0 stands still like the street. Its x as placed is where it sits when the camera
// is at x = 0, the level's start.
#include "engine/core/component.h"

class ParallaxLayer : public sb::Component {
public:
    float follow = 1;  // share of the camera's x travel copied, 0..1

    template <class Visit> void fields(Visit& v) { v("follow", follow); }

    void awake() override;
    void lateUpdate() override;

private:
    float placedX_ = 0;  // world x when first active
};

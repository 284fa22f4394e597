#pragma once
// On an environment's light: the environment lights the scene, so any other light (the
// stand-in a level carries for scenes without an environment) goes off when it starts.
#include "engine/core/component.h"

class EnvironmentLight : public sb::Component {
public:
    template <class Visit> void fields(Visit&) {}

    // At start rather than when first active, so a level built in the same frame is there.
    void start() override;
};

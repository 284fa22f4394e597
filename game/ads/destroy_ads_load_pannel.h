#pragma once
// On a loading panel shown while an advert is fetched: the panel goes 0.3 s after it
// appears, so it never stays when no advert comes.
#include "engine/core/component.h"

class DestroyAdsLoadPannel : public sb::Component {
public:
    static constexpr float kDelay = 0.3f;  // s of game time

    template <class Visit> void fields(Visit&) {}

    void onEnable() override;
    void DestroySelf();
};

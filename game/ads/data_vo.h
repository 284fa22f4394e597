#pragma once
// Where every completed rewarded video pays: health while a level's health bars are
// up, otherwise coins through the coin-reward panel that asked for the video.
#include "engine/core/component.h"

namespace sb { class World; }

class Data_Vo : public sb::Component {
public:
    template <class Visit> void fields(Visit&) {}

    void awake() override;

    static void RewardedAdWatched(sb::World& world);
};

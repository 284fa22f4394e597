#pragma once
// The game's side of AppLovin: starts the network and answers its event messages: a
// granted reward pays through Data_Vo, an advert on screen mutes the listener and its
// end gives back the volume the sound switch had set. A rewarded video that fails to
// load is loaded again, a bounded number of times.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

class Lovin_Vo : public sb::Component {
public:
    // Reload attempts after load failures since the last video loaded, whatever the
    // scene, so a video that never fills stops being asked for after kMaxReloads.
    int count = 0;
    static constexpr int kMaxReloads = 100;

    template <class Visit> void fields(Visit& v) { v("count", count); }

    // The world's AppLovin key, set by AdsIds_Vo.
    static std::string& sdkKey(sb::World& world);

    void awake() override;
    void onAppLovinEventReceived(const std::string& ev);

private:
    void mute();
    void unmute();
    bool muted_ = false;
    float volumeBefore_ = 1;  // the listener's volume when an advert muted it
};

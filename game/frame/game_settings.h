#pragma once
// The one settings asset of the game, at the resource path "GameSettings". Every reader
// loads it by that path; every load answers the same instance, so a value changed at run
// time (the settings screen writes the volumes) is seen by later readers.
#include <memory>

#include "engine/core/asset.h"

class GameSettings : public sb::Asset {
public:
    float timeScale = 1.0f;       // normal global time scale of play
    int framerate = 60;           // target frame rate applied at scene start, frames per second
    bool showFPSCounter = false;  // the HUD's frame counter
    float MusicVolume = 0.7f;     // music volume factor, 0..1
    float SFXVolume = 0.9f;       // sound-effect volume factor, 0..1
    bool adverts = true;          // false: no adverts and no rewarded-video offers

    template <class Visit> void fields(Visit& v) {
        v("timeScale", timeScale);
        v("framerate", framerate);
        v("showFPSCounter", showFPSCounter);
        v("MusicVolume", MusicVolume);
        v("SFXVolume", SFXVolume);
        v("adverts", adverts);
    }

    // The asset at "GameSettings", or null when it is missing or not a GameSettings.
    static std::shared_ptr<GameSettings> Load();
};

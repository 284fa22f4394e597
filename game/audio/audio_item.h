#pragma once
// One named sound of the sound player's table.
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/asset.h"

struct AudioItem {
    std::string name;               // the name callers use
    float volume = 1;               // 0..1, before the global factor
    float MinTimeBetweenCall = 0;   // s of game time between two positioned plays
    bool loop = false;
    std::vector<sb::AssetRef<sb::AudioClip>> clip;  // variations, one picked at random per play
    float lastTimePlayed = 0;       // s of game time of the last positioned play

    template <class Visit> void fields(Visit& v) {
        v("name", name);
        v("volume", volume);
        v("MinTimeBetweenCall", MinTimeBetweenCall);
        v("loop", loop);
        v("clip", clip);
        v("lastTimePlayed", lastTimePlayed);
    }
};

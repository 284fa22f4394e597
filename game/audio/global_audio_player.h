#pragma once
// Plays sounds by name on the sound player registered last, without knowing it. Calls
// do nothing while there is none (also after its scene has gone) or the name is empty.
#include <string>

#include "engine/core/math.h"
#include "engine/core/ref.h"

class AudioPlayer;

class GlobalAudioPlayer {
public:
    GlobalAudioPlayer() = delete;

    static inline sb::Ref<AudioPlayer> audioPlayer;

    static void PlaySFX(const std::string& sfxName);
    static void PlaySFXAtPosition(const std::string& sfxName, sb::Vec3 position);
    static void PlaySFXAtPosition(const std::string& sfxName, sb::Vec3 position, sb::SceneObject* parent);
    static void PlayMusic(const std::string& musicName);
};

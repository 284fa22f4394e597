#pragma once
// Plays sounds by name on the sound player registered last in the world, without knowing
// it. Calls do nothing while there is none (also after its scene has gone) or the name
// is empty.
#include <string>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace sb { class World; }
class AudioPlayer;

class GlobalAudioPlayer {
public:
    sb::Ref<AudioPlayer> audioPlayer;

    // The world's facade, made on first use.
    static GlobalAudioPlayer& of(sb::World& world);

    void PlaySFX(const std::string& sfxName) const;
    void PlaySFXAtPosition(const std::string& sfxName, sb::Vec3 position) const;
    void PlaySFXAtPosition(const std::string& sfxName, sb::Vec3 position, sb::SceneObject* parent) const;
    void PlayMusic(const std::string& musicName) const;
};

#pragma once
// A level's sound player: plays the sounds of its table by name, plainly on its own
// audio source, positioned on a temporary object, or as music on an object of its own.
// Registers itself with GlobalAudioPlayer when created.
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "game/audio/audio_item.h"

class AudioPlayer : public sb::Component {
public:
    std::vector<AudioItem> AudioList;
    sb::Ref<sb::AudioSource> source;  // the one on this object, looked up at creation
    float musicVolume = 1;            // factors from the settings asset, read at creation
    float sfxVolume = 1;

    template <class Visit> void fields(Visit& v) {
        v("AudioList", AudioList);
        v("source", source);
        v("musicVolume", musicVolume);
        v("sfxVolume", sfxVolume);
    }

    void awake() override;

    // A sound of the table started: its name and its clip's length, s. One event for
    // every sound player of a world; the subtitles follow it.
    static sb::Event<std::string, float>& onPlayed(sb::World& world);

    // Every entry of the name plays, overlapping on the shared source; the volume of
    // the last one applies to all of them.
    void playSFX(const std::string& name);
    // At a world position, under the root of this object's hierarchy.
    void playSFXAtPosition(const std::string& name, sb::Vec3 worldPosition);
    // At a world position, under `parent` (none: a scene root). Each entry's repeat
    // guard is checked first; a guarded entry silences the whole call.
    void playSFXAtPosition(const std::string& name, sb::Vec3 worldPosition, sb::SceneObject* parent);
    // Adds a looping "Music" object; what already plays goes on.
    void playMusic(const std::string& name);
    // New factors (the settings screen's sound switch): later sounds use them, and the
    // music this player started follows at once.
    void setVolumeFactors(float music, float sfx);

private:
    void announce(const std::string& name, const std::shared_ptr<sb::AudioClip>& clip);

    struct PlayingMusic { sb::Ref<sb::AudioSource> source; float volume; };  // the entry's own volume
    std::vector<PlayingMusic> music_;
};

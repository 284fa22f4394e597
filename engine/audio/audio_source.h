#pragma once
// A sound emitter on a scene object. Plain (spatialBlend 0) or positional (1), heard
// from the world's audio listener; a positional source follows its object.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace sb {

class AudioSource : public Component {
public:
    AssetRef<AudioClip> clip;
    float volume = 1;            // 0 to 1; applies to everything the source is playing
    bool loop = false;           // the clip of play() starts over at its end
    bool playOnAwake = false;    // play() each time the source is enabled
    float spatialBlend = 0;      // 0 plain, 1 fully positional
    float minDistance = 1;       // units: full volume inside, attenuation beyond
    float maxDistance = 500;     // units: no further attenuation beyond
    std::string mixerGroup;      // output group ("Music", "SFX"); empty: straight to the listener

    template <class Visit> void fields(Visit& v) {
        v("clip", clip);
        v("volume", volume);
        v("loop", loop);
        v("playOnAwake", playOnAwake);
        v("spatialBlend", spatialBlend);
        v("minDistance", minDistance);
        v("maxDistance", maxDistance);
        v("mixerGroup", mixerGroup);
    }

    // Plays `clip` from its start, replacing what play() started before. On a source
    // that is not active yet, playing starts when it is enabled.
    void play();
    // Plays a clip once over whatever is playing; one-shots overlap and never loop.
    void playOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
    void playOneShot(const AssetRef<AudioClip>& oneShot, float volumeScale = 1) { playOneShot(oneShot.shared(), volumeScale); }
    // Stops the clip of play() and every one-shot.
    void stop();
    // Anything playing, one-shots included (also while the listener is paused).
    bool isPlaying() const;
    // Seconds into the clip of play(); 0 when it is not playing.
    float playbackPosition() const;
    // The clips playing now, one-shots included, oldest first.
    std::vector<std::shared_ptr<const AudioClip>> playingClips() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    bool playWhenEnabled_ = false;
};

}  // namespace sb

/*
 * Passes a source's play and stop calls to the world's AudioSystem, which holds the voices; the
 * source keeps its settings and a pending-play flag. Starting a sound makes the system when
 * needed, while stops and queries treat a missing one as nothing playing.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_system.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace sb {

[[maybe_unused]] static const auto audioSourceType = registerComponent<AudioSource>("AudioSource");

void AudioSource::play() {
    if (!isActiveAndEnabled()) {
        // Remembered until onEnable() calls play() again; a stop() in between cancels it.
        playWhenEnabled_ = true;
        return;
    }
    playWhenEnabled_ = false;
    AudioSystem::of(world()).startVoice(*this, clip.shared(), 1, false);
}

void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) return;
    if (!isActiveAndEnabled()) {
        logError("audio: cannot play a one-shot on the inactive audio source of '", object().path(), "'");
        return;
    }
    // The final true marks a one-shot, so the voice of play() keeps running beside it.
    AudioSystem::of(world()).startVoice(*this, oneShot, volumeScale, true);
}

void AudioSource::stop() {
    playWhenEnabled_ = false;
    if (auto* audio = world().service<AudioSystem>()) audio->stopVoices(*this, false);
}

bool AudioSource::isPlaying() const {
    auto* audio = world().service<AudioSystem>();
    return audio && audio->isPlaying(*this);
}

float AudioSource::playbackPosition() const {
    auto* audio = world().service<AudioSystem>();
    return audio ? float(audio->mainPosition(*this)) : 0.0f;
}

std::vector<std::shared_ptr<const AudioClip>> AudioSource::playingClips() const {
    auto* audio = world().service<AudioSystem>();
    return audio ? audio->clipsOf(*this) : std::vector<std::shared_ptr<const AudioClip>>{};
}

// One play() serves both reasons, so a pending play and playOnAwake together start a single voice.
void AudioSource::onEnable() {
    if (playOnAwake || playWhenEnabled_) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::onDestroy() { stop(); }

}  // namespace sb

#pragma once
// The listener switches of a world's audio system, for the ad networks to mute and pause.
#include "engine/audio/audio_system.h"
#include "engine/platform/ad_networks.h"

namespace sb {

class AudioSystemListenerControl final : public AudioListenerControl {
public:
    explicit AudioSystemListenerControl(AudioSystem& audio) : audio_(audio) {}
    float volume() const override { return audio_.volume(); }
    void setVolume(float volume) override { audio_.setVolume(volume); }
    bool paused() const override { return audio_.paused(); }
    void setPaused(bool paused) override { audio_.setPaused(paused); }

private:
    AudioSystem& audio_;
};

}  // namespace sb

#pragma once
// The global audio listener's switches, which adverts mute and pause.
#include "engine/audio/audio_system.h"

namespace sb {

class AudioListenerControl {
public:
    virtual ~AudioListenerControl() = default;
    virtual float volume() const = 0;
    virtual void setVolume(float volume) = 0;  // 0 to 1
    virtual bool paused() const = 0;
    virtual void setPaused(bool paused) = 0;
};

// Holds the two values when no audio device backs them.
class StoredListenerControl : public AudioListenerControl {
public:
    float volume() const override { return volume_; }
    void setVolume(float v) override { volume_ = v < 0 ? 0 : v > 1 ? 1 : v; }
    bool paused() const override { return paused_; }
    void setPaused(bool p) override { paused_ = p; }

private:
    float volume_ = 1;
    bool paused_ = false;
};

// The switches of a world's audio system.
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

#pragma once
// Where the mix goes: a sound device, an in-memory capture, or nowhere. The audio
// system keeps the playing state and clocks itself; an output only renders what it is
// told, so every output behaves the same to the game.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"

namespace sb {

struct VoiceParams {
    float gain = 1;              // final linear gain of the voice, before the listener volume
    Vec3 direction{0, 0, 1};     // unit vector in listener space (+x right, +y up, +z ahead)
    bool loop = false;
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // Answers a handle, or -1 when the output has no room (the voice then plays silently).
    virtual int start(const std::shared_ptr<const AudioClip>& clip, const VoiceParams& p, double offsetSeconds) = 0;
    virtual void update(int handle, const VoiceParams& p) = 0;
    virtual void stop(int handle) = 0;
    virtual void setMasterGain(float gain) = 0;
    virtual void setPaused(bool paused) = 0;
    // Called once per frame with the real time since the last call, unless paused.
    virtual void advance(double seconds) = 0;

    // Capture outputs: stereo interleaved float frames mixed since the last call.
    virtual std::vector<float> takeCaptured() { return {}; }
    virtual int captureRate() const { return 0; }
};

std::unique_ptr<AudioOutput> makeNullOutput();
// The default sound device, or null with `error` set.
std::unique_ptr<AudioOutput> makeDeviceOutput(std::string& error);
// Renders on demand into memory (no device), at `sampleRate` frames per second.
std::unique_ptr<AudioOutput> makeCaptureOutput(int sampleRate, std::string& error);

}  // namespace sb

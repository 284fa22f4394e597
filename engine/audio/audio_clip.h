#pragma once
// Decoded sound: 16-bit PCM samples, mono or stereo, kept in memory. Loaded from
// ".wav" (PCM or float) and ".ogg" (Vorbis) files of the resource folder.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset.h"

namespace sb {

class AudioClip : public Asset {
public:
    // samples are interleaved frames of `channels` values.
    AudioClip(int sampleRate, int channels, std::vector<int16_t> samples);

    int sampleRate() const { return sampleRate_; }  // frames per second
    int channels() const { return channels_; }      // 1 or 2
    size_t frameCount() const { return samples_.size() / size_t(channels_); }
    float length() const { return float(lengthSeconds()); }  // s
    double lengthSeconds() const { return double(frameCount()) / double(sampleRate_); }
    const std::vector<int16_t>& samples() const { return samples_; }
    // Unique for the process, so outputs can cache their copy of the samples.
    uint64_t id() const { return id_; }

private:
    int sampleRate_;
    int channels_;
    std::vector<int16_t> samples_;
    uint64_t id_;
};

// Null, with `error` set to a line naming `name` and the problem, for anything that is
// not a clip we can play. Never throws.
std::shared_ptr<AudioClip> decodeWav(std::span<const uint8_t> bytes, std::string_view name, std::string& error);
std::shared_ptr<AudioClip> decodeOgg(std::span<const uint8_t> bytes, std::string_view name, std::string& error);
// Chooses the decoder by the file name's ending.
std::shared_ptr<AudioClip> loadAudioClip(const std::string& filePath, std::string& error);

// A 16-bit PCM RIFF WAVE file of the clip.
std::vector<uint8_t> encodeWav(const AudioClip& clip);

}  // namespace sb

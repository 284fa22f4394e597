/*
 * Makes sine clips for the audio tests to play and measures the level of stereo output, so tests
 * can work without sound files.
 */
#pragma once
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace sb::test {

// A sine tone, mono unless told otherwise.
inline std::shared_ptr<AudioClip> tone(double seconds, int rate = 22050, float amplitude = 0.25f, int channels = 1) {
    // Rounds instead of truncating, so 0.1 s at 22050 Hz stays 2205 frames even if the product
    // lands just below.
    size_t frames = size_t(std::llround(seconds * rate));
    std::vector<int16_t> s(frames * size_t(channels));
    for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            s[i * size_t(channels) + size_t(c)] = int16_t(std::lround(amplitude * 32767 * std::sin(2 * 3.14159265358979 * 440.0 * double(i) / rate)));
    return std::make_shared<AudioClip>(rate, channels, std::move(s));
}

// Root mean square of one channel of stereo interleaved frames, over the last `frames`.
inline double rms(const std::vector<float>& stereo, int channel, size_t frames) {
    size_t total = stereo.size() / 2;
    // A buffer shorter than the window is measured whole, and an empty one gives 0 instead of a
    // division by zero.
    size_t from = total > frames ? total - frames : 0;
    double sum = 0;
    for (size_t i = from; i < total; ++i) sum += double(stereo[i * 2 + size_t(channel)]) * stereo[i * 2 + size_t(channel)];
    return total > from ? std::sqrt(sum / double(total - from)) : 0.0;
}

// Averages the squares, not the levels: 0.4 on the left with silence on the right gives
// sqrt(0.08), about 0.28.
inline double rmsBoth(const std::vector<float>& stereo, size_t frames) {
    double l = rms(stereo, 0, frames), r = rms(stereo, 1, frames);
    return std::sqrt((l * l + r * r) / 2);
}

}  // namespace sb::test

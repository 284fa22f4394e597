/*
 * Measures the audio system's frame cost with many moving, looping voices, and the time to decode
 * one second of WAV data. The two frame benchmarks share one body and differ only in the output
 * kind, so comparing them shows what the captured mix adds over the null output. Both measurements
 * use a generated tone and need no sound file.
 */
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"

namespace {

// Builds a mono 16-bit sine at 22050 Hz; 0.125 radians a sample gives about 439 Hz, and the peak
// of 8000 stays well inside int16_t.
std::shared_ptr<sb::AudioClip> toneClip(double seconds) {
    std::vector<int16_t> s(size_t(seconds * 22050));
    for (size_t i = 0; i < s.size(); ++i) s[i] = int16_t(8000 * std::sin(double(i) * 0.125));
    return std::make_shared<sb::AudioClip>(22050, 1, std::move(s));
}

// One frame of the audio system with many positional voices that move.
void audioFrame(benchmark::State& state, sb::AudioOutputKind kind) {
    sb::World world;
    sb::AudioSystem::install(world, kind);
    world.create("Camera")->add<sb::AudioListener>();
    auto clip = toneClip(60);
    std::vector<sb::SceneObject*> speakers;
    for (int i = 0; i < state.range(0); ++i) {
        auto* o = world.create("Speaker");
        auto* s = o->add<sb::AudioSource>();
        s->clip = clip;
        s->spatialBlend = 1;
        // The clip lasts 60 s, or 3600 frames, so without looping a longer run would end up timing
        // silent voices.
        s->loop = true;
        s->play();
        speakers.push_back(o);
    }
    float x = 0;
    for (auto _ : state) {
        x += 0.01f;
        for (auto* o : speakers) o->setPosition({std::sin(x) * 10, 0, 5});
        world.frame(1.0f / 60.0f);
        benchmark::DoNotOptimize(world.service<sb::AudioSystem>()->takeCaptured());
    }
    state.SetLabel(kind == sb::AudioOutputKind::Null ? "null output" : "captured mix");
}

void BM_AudioFrameNull(benchmark::State& s) { audioFrame(s, sb::AudioOutputKind::Null); }
void BM_AudioFrameCapture(benchmark::State& s) { audioFrame(s, sb::AudioOutputKind::Capture); }
BENCHMARK(BM_AudioFrameNull)->Arg(16)->Arg(128);
BENCHMARK(BM_AudioFrameCapture)->Arg(16)->Arg(128);

void BM_DecodeWavSecond(benchmark::State& state) {
    // Encoded once outside the loop, so only decoding is timed.
    auto bytes = sb::encodeWav(*toneClip(1.0));
    for (auto _ : state) {
        std::string error;
        benchmark::DoNotOptimize(sb::decodeWav(bytes, "bench.wav", error));
    }
}
BENCHMARK(BM_DecodeWavSecond);

}  // namespace

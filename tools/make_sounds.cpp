// Synthesises every sound effect and music loop of the game from code, and writes them
// with the sound table under content/sounds/. The same build always writes the same
// bytes: each sound draws its noise from a generator seeded by its own file name.
//
//   make_sounds [--out DIR]     write (DIR defaults to the content folder's sounds/)
//   make_sounds --check [DIR]   compare with what is there; exit 1 on any difference
//
// sounds.json holds {"AudioList": [...]}, one entry per sound name with the sound
// player's fields: name, volume (0 to 1), MinTimeBetweenCall (s), loop, and clip, the
// interchangeable variations as paths under the content folder.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/asset_loaders.h"
#include "tools/generator_args.h"

namespace {

// Small generators (tone, noise, modes, bell) render float buffers at one sample rate; the effect
// makers layer them with add() and level them with finish(), while musicLoop() does its own
// levelling. defineSounds() fills two global lists, `sounds` for the table and `made` with one
// maker per file, so main() must call it before reading either. render() hands each maker a fresh
// Rng seeded from the file's path and encodes the samples. The results gather in one map, which is
// then written or compared with the folder. Since no generator is shared, adding or reordering
// sounds leaves the other files' samples alone.
constexpr int kRate = 22050;  // mono, 16 bit: small files, plenty for phone speakers
constexpr double kTau = 6.283185307179586;

using Buf = std::vector<float>;

// Rounds to the nearest frame: 0.22 s is 4851 frames, and 0.012 s (264.6) becomes 265. The time
// must not be negative, because the unsigned result would turn into a huge count.
size_t frames(double seconds) { return size_t(std::lround(seconds * kRate)); }

// Note 69 is 440 Hz and every 12 notes double it, so 81 gives 880 Hz and 33 gives 55 Hz.
double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// SplitMix64: the state advances by a fixed step and the output is a mix of it. Makers share one
// by reference, so adding, dropping or moving a draw inside a maker shifts all the later draws and
// changes the rest of that sound.
struct Rng {
    uint64_t s;
    uint64_t next() {
        uint64_t z = (s += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Dropping 11 bits leaves 53, which a double holds exactly, so the quotient can't round up to
    // 1.
    double uni() { return double(next() >> 11) / double(1ULL << 53); }  // [0, 1)
    double bi() { return uni() * 2 - 1; }                               // [-1, 1)
    // The spread is relative: around(1, 0.08) lands between 0.92 and 1.08.
    double around(double v, double spread) { return v * (1 + spread * bi()); }
};

// Mixes in one byte at a time, so the order of the characters counts. The unsigned char keeps
// bytes above 127 from being sign-extended, which would make the seed depend on the platform's
// char.
uint64_t seedOf(const std::string& name) {
    uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : name) h = (h ^ c) * 1099511628211ULL;
    return h;
}

// Topology-preserving state-variable filter: stable under fast cutoff sweeps.
struct Svf {
    // The filter's memory between samples. Each layer or note needs its own Svf, run once per
    // frame in order; sharing one would let the end of one sound colour the start of the next.
    double ic1 = 0, ic2 = 0;
    struct Out { double lp, bp, hp; };
    Out run(double x, double cutoff, double q) {
        // The tangent below grows without bound towards half the sample rate, so the cutoff stops
        // at 45% of it, 9922.5 Hz. Callers may therefore sweep past the limit without upsetting
        // the filter.
        cutoff = std::clamp(cutoff, 20.0, kRate * 0.45);
        double g = std::tan(kTau / 2 * cutoff / kRate), k = 1 / q;
        double a1 = 1 / (1 + g * (g + k)), a2 = g * a1, a3 = g * a2;
        double v3 = x - ic2, v1 = a1 * ic1 + a2 * v3, v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        // All three outputs come from the same step. The band output has a gain of about q at the
        // cutoff, so a caller who wants unit gain there has to divide by q, as grunt() does.
        return {v2, v1, x - k * v1 - v2};
    }
};

enum class Band { Low, Band, High };

// Attack then exponential decay; seconds.
double env(double t, double attack, double decay) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// Mixes x into b from `at` seconds on, growing b with silence if x runs past its end. A layer is
// therefore never cut off, but it can make the sound longer than the length first reserved.
void add(Buf& b, double at, const Buf& x, double gain = 1) {
    size_t o = frames(at);
    if (b.size() < o + x.size()) b.resize(o + x.size());
    for (size_t i = 0; i < x.size(); ++i) b[o + i] += float(x[i] * gain);
}

// A sine whose pitch glides exponentially from f0 to f1 over `glide` seconds.
Buf tone(double len, double f0, double f1, double glide, double attack, double decay, double gain = 1) {
    Buf b(frames(len));
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = double(i) / kRate;
        double f = t < glide ? f0 * std::pow(f1 / f0, t / glide) : f1;
        // The phase is summed frame by frame rather than computed as f * t, so a moving pitch
        // causes no jumps in the wave. The glide is a ratio, so f0 and f1 must both be above zero.
        phase += kTau * f / kRate;
        b[i] = float(gain * std::sin(phase) * env(t, attack, decay));
    }
    return b;
}

// Filtered noise; the cutoff glides from fc0 to fc1 over the whole sound.
Buf noise(Rng& rng, double len, Band band, double fc0, double fc1, double q, double attack, double decay, double gain = 1) {
    Buf b(frames(len));
    Svf f;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = double(i) / kRate;
        // The glide is geometric, matching how pitch is heard: from 2100 to 1050 Hz it passes 1485
        // Hz half way, not 1575. Both cutoffs must be above zero.
        double fc = fc0 * std::pow(fc1 / fc0, t / len);
        auto o = f.run(rng.bi(), fc, q);
        double v = band == Band::Low ? o.lp : band == Band::Band ? o.bp : o.hp;
        b[i] = float(gain * v * env(t, attack, decay));
    }
    return b;
}

struct Partial {
    double hz, decay, gain;
};

// Struck wood or metal: a few inharmonic modes ringing down.
Buf modes(double len, std::initializer_list<Partial> ps, double pitch = 1) {
    // Each partial starts at phase zero and rises over 1.5 ms, so the strike has an edge but no
    // click. `pitch` scales all the frequencies together and leaves the decays alone, like the
    // same object struck a little differently.
    Buf b(frames(len));
    for (const auto& p : ps)
        for (size_t i = 0; i < b.size(); ++i) {
            double t = double(i) / kRate;
            b[i] += float(p.gain * std::sin(kTau * p.hz * pitch * t) * env(t, 0.0015, p.decay));
        }
    return b;
}

void normalize(Buf& b, double peak) {
    float m = 0;
    for (float v : b) m = std::max(m, std::fabs(v));
    // A silent or empty buffer is left as it is, which avoids dividing by zero. Otherwise quiet
    // sounds are raised as well as loud ones lowered.
    if (m > 0)
        for (auto& v : b) v = float(v * peak / m);
}

// Soft saturation; the peak is brought to 1 first so `amount` means the same everywhere.
void drive(Buf& b, double amount) {
    normalize(b, 1);
    // Dividing by tanh(amount) keeps the peak at 1 while quieter parts rise: with amount 2, a
    // sample of 0.5 becomes 0.762 / 0.964, about 0.79. The amount must not be zero.
    for (auto& v : b) v = float(std::tanh(v * amount) / std::tanh(amount));
}

void fadeOut(Buf& b, double seconds) {
    // A buffer shorter than the fade is faded over its whole length. Counting back from the end
    // makes the very last sample exactly zero.
    size_t n = std::min(b.size(), frames(seconds));
    for (size_t i = 0; i < n; ++i) b[b.size() - 1 - i] *= float(double(i) / double(n));
}


Buf finish(Buf b, double peak = 0.89) {
    // Remove any offset the filters left, then end without a click.
    Svf dc;
    for (auto& v : b) v = float(dc.run(v, 25, 0.7).hp);
    fadeOut(b, 0.012);
    // Levelling comes last because both the high-pass and the fade can change the peak.
    normalize(b, peak);
    return b;
}

// ---- Effects ----

struct Impact {
    // Impacts are filled in by position, so the order of these fields matters. Hz0 and Hz1 are the
    // start and end of the glide, decays are in seconds, and `crack` and `tail` are gains against
    // a thump of 1.
    double bodyHz0, bodyHz1, bodyDecay;  // the thump
    double crackHz, crackDecay, crack;   // the slap on top
    double tailHz, tailDecay, tail;      // the dull rest
    double len, driveAmount;
};

// Layers a gliding sine, a band of noise and a low rumble, then saturates the sum so that they
// fuse into one blow. A single random factor moves thump and slap together: a punch starts between
// about 175 and 205 Hz, with its slap shifted by the same ratio. The slap falls to half its
// frequency, the rumble to 0.6 of its own.
Buf impact(Rng& rng, Impact p) {
    double v = rng.around(1, 0.08);
    Buf b(frames(p.len));
    add(b, 0, tone(p.len, p.bodyHz0 * v, p.bodyHz1 * v, 0.05, 0.001, p.bodyDecay));
    add(b, 0, noise(rng, p.len, Band::Band, p.crackHz * v, p.crackHz * 0.5 * v, 0.9, 0.0005, p.crackDecay), p.crack);
    add(b, 0, noise(rng, p.len, Band::Low, p.tailHz, p.tailHz * 0.6, 0.7, 0.002, p.tailDecay), p.tail);
    drive(b, p.driveAmount);
    return finish(b);
}

Buf punchHit(Rng& r) { return impact(r, {190, 62, 0.055, 2100, 0.014, 1.6, 700, 0.05, 0.9, 0.22, 2.2}); }
Buf kickHit(Rng& r) { return impact(r, {150, 48, 0.085, 1200, 0.02, 1.4, 500, 0.07, 1.0, 0.3, 2.6}); }
Buf hardHit(Rng& r) { return impact(r, {130, 40, 0.12, 1600, 0.03, 2.0, 420, 0.12, 1.3, 0.42, 3.5}); }
Buf groundPunchHit(Rng& r) { return impact(r, {110, 36, 0.14, 900, 0.025, 1.2, 260, 0.16, 1.6, 0.45, 3.0}); }
Buf playerHit(Rng& r) { return impact(r, {125, 68, 0.07, 3200, 0.01, 1.8, 900, 0.04, 0.6, 0.2, 1.8}); }

Buf weaponHit(Rng& r) {
    double p = r.around(1, 0.06);
    Buf b = modes(0.3, {{330, 0.05, 0.6}, {790, 0.035, 0.4}, {1460, 0.02, 0.25}}, p);
    add(b, 0, tone(0.3, 160 * p, 60 * p, 0.05, 0.001, 0.06));
    add(b, 0, noise(r, 0.3, Band::Band, 2400, 1200, 1.2, 0.0005, 0.012), 1.4);
    drive(b, 2);
    return finish(b);
}

// Band-passed noise with one curve driving both loudness and cutoff. peakAt is a fraction of the
// length and must lie strictly between 0 and 1, since both it and 1 - peakAt are divisors.
Buf whoosh(Rng& r, double len, double lowHz, double highHz, double q, double peakAt) {
    len = r.around(len, 0.08);
    Buf b(frames(len));
    Svf f, f2;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = double(i) / kRate / len;
        // The air is loudest and brightest as the limb passes.
        double shape = t < peakAt ? std::sin(kTau / 4 * t / peakAt) : std::cos(kTau / 4 * (t - peakAt) / (1 - peakAt));
        // Squaring the quarter sine and cosine makes both ends start and stop gently. Half way to
        // the peak the shape is 0.5, so a 600 to 2600 Hz swing has its band at 1600 Hz there.
        shape *= shape;
        double fc = lowHz + (highHz - lowHz) * shape;
        double x = f.run(r.bi(), fc, q).bp;
        // The band-pass alone leaves a good deal of hiss above its centre; a second low-pass, kept
        // at 1.5 times the moving cutoff, takes it down.
        b[i] = float(f2.run(x, fc * 1.5, 0.7).lp * shape);
    }
    return finish(b, 0.8);
}

Buf block(Rng& r) {
    double p = r.around(1, 0.05);
    // The upper modes die sooner, 0.03 s against 0.16 s for the lowest, so the clang turns duller
    // as it rings. No drive() here, so the partials stay distinct.
    Buf b = modes(0.35, {{540, 0.16, 0.5}, {1250, 0.11, 0.45}, {1930, 0.08, 0.35}, {2780, 0.05, 0.3}, {3650, 0.03, 0.2}}, p);
    add(b, 0, noise(r, 0.35, Band::High, 2500, 1500, 0.8, 0.0003, 0.006), 1.5);
    add(b, 0, tone(0.35, 200 * p, 90 * p, 0.04, 0.001, 0.05), 0.7);
    return finish(b);
}

Buf bodyDrop(Rng& r) {
    Buf b(frames(0.5));
    // Called twice, for the fall and a softer bounce 0.085 to 0.115 s later. Each call draws its
    // own pitch and noise, so the bounce isn't a copy of the first thud.
    auto thud = [&](double at, double gain) {
        add(b, at, tone(0.3, r.around(85, 0.08), 38, 0.08, 0.002, 0.09), gain);
        add(b, at, noise(r, 0.3, Band::Low, 320, 150, 0.8, 0.002, 0.08), gain * 1.4);
    };
    thud(0, 1);
    thud(r.around(0.1, 0.15), 0.45);
    add(b, 0.01, noise(r, 0.35, Band::Band, 2500, 1800, 0.8, 0.01, 0.09), 0.12);  // clothes and dust
    drive(b, 1.8);
    return finish(b);
}

Buf footStep(Rng& r) {
    Buf b(frames(0.14));
    add(b, 0, noise(r, 0.14, Band::Low, r.around(900, 0.2), 400, 0.9, 0.002, 0.025), 1.2);
    add(b, 0, tone(0.14, 110, 70, 0.03, 0.001, 0.025), 0.5);
    add(b, 0.004, noise(r, 0.1, Band::High, 4000, 3000, 0.7, 0.001, 0.01), 0.15);  // grit
    return finish(b, 0.7);
}

Buf runStep(Rng& r) {
    Buf b(frames(0.09));
    add(b, 0, noise(r, 0.09, Band::Band, r.around(1400, 0.2), 700, 0.8, 0.001, 0.015), 1.0);
    add(b, 0, tone(0.09, 140, 90, 0.02, 0.001, 0.015), 0.3);
    return finish(b, 0.6);
}

// Vowel formants (Hz) of an adult voice.
struct Vowel {
    double f1, f2, f3;
};
constexpr Vowel kAh{730, 1090, 2440}, kUh{640, 1190, 2390}, kOh{570, 840, 2410}, kEh{530, 1840, 2480}, kMm{280, 1650, 2600};

// Also filled in by position. `len` covers the voiced part alone; the breathy onset is added in
// front of it, so the buffer lasts len + hOnset.
struct Grunt {
    double len;
    double pitch0, pitch1;   // Hz, start and end
    Vowel from, to;          // the vowel morphs over the sound
    double attack, release;  // s
    double breath;           // noise in the voice, 0 to 1
    double rough;            // jitter of the pitch, 0 to 1
    double formantScale;     // < 1: a bigger body
    double hOnset;           // s of breathy "h" before the voice
};

// A short synthetic grunt: a glottal pulse train through three formant filters.
Buf grunt(Rng& r, Grunt g) {
    double v = r.around(1, 0.06);
    Buf b(frames(g.len + g.hOnset));
    Svf tilt, f1, f2, f3, out;
    double phase = 0, jitter = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = double(i) / kRate;
        double tv = t - g.hOnset;
        // Progress through the voiced part: it stays at 0 during the breathy onset, so pitch and
        // vowel hold their start values until the voice comes in.
        double u = std::clamp(tv / g.len, 0.0, 1.0);
        double pitch = g.pitch0 * v * std::pow(g.pitch1 / g.pitch0, u);
        // A new random offset every 64 frames, about 2.9 ms, of at most 6% at full roughness.
        // Drawing one per frame would sound like hiss rather than a rough voice.
        if (i % 64 == 0) jitter = r.bi() * g.rough * 0.06;
        pitch *= 1 + jitter + 0.015 * std::sin(kTau * 5.5 * t);
        phase += pitch / kRate;
        // Phase counts cycles and is kept in 0 to 1, the range the pulse formula below relies on.
        phase -= std::floor(phase);
        // A falling ramp with a soft corner: rich in harmonics like a glottal pulse.
        double pulse = (1 - 2 * phase) - 0.5 * std::sin(kTau * phase);
        // Linear rise, hold, then linear fall reaching zero at len. The attack is tested first, so
        // it wins if attack and release overlap.
        double amp = tv < 0 ? 0 : (tv < g.attack ? tv / g.attack : (tv > g.len - g.release ? std::max(0.0, (g.len - tv) / g.release) : 1));
        // The breath rises over 10 ms, then dies away within a few hundredths of a second once the
        // voice starts. The factor hOnset > 0 below silences it for grunts without an onset.
        double hAmp = tv < 0 ? std::min(1.0, t / 0.01) : std::exp(-tv / 0.03);
        // The throat darkens the source before the mouth shapes it.
        double src = tilt.run(pulse * amp, 700, 0.6).lp + r.bi() * (0.3 * g.breath * amp + 0.5 * hAmp * (g.hOnset > 0));
        double s = g.formantScale;
        // The three formants slide in a straight line from one vowel to the other. Scaling them
        // without touching the pitch changes the apparent size of the body, so 0.88 sounds bigger
        // than 1 on the same note.
        double F1 = (g.from.f1 + (g.to.f1 - g.from.f1) * u) * s, F2 = (g.from.f2 + (g.to.f2 - g.from.f2) * u) * s,
               F3 = (g.from.f3 + (g.to.f3 - g.from.f3) * u) * s;
        // Band outputs scaled by 1/Q: unit gain at each formant.
        double y = f1.run(src, F1, 5).bp / 5 + 0.5 * f2.run(src, F2, 8).bp / 8 + 0.25 * f3.run(src, F3, 10).bp / 10;
        b[i] = float(out.run(y, 4500, 0.7).lp);
    }
    drive(b, 1.5);
    return finish(b, 0.85);
}

// The pitch falls from 1.15 to 0.85 of the given value: 170 Hz runs from 195.5 down to 144.5 Hz,
// before the random 6% that grunt() adds. The knockdown and death voices fall further and last
// longer.
Buf hitVoice(Rng& r, double pitch, double body) {
    return grunt(r, {r.around(0.2, 0.1), pitch * 1.15, pitch * 0.85, kUh, kUh, 0.012, 0.08, 0.25, 0.5, body, 0.015});
}
Buf knockDownVoice(Rng& r, double pitch, double body) {
    return grunt(r, {r.around(0.42, 0.08), pitch * 1.1, pitch * 0.7, kAh, kUh, 0.02, 0.18, 0.3, 0.7, body, 0.02});
}
Buf deathVoice(Rng& r, double pitch, double body) {
    return grunt(r, {0.85, pitch * 1.2, pitch * 0.55, kAh, kOh, 0.03, 0.4, 0.35, 1.0, body, 0.03});
}
Buf jumpVoice(Rng& r) { return grunt(r, {r.around(0.13, 0.1), 170, 215, kUh, kMm, 0.008, 0.05, 0.25, 0.3, 1, 0.035}); }
Buf landVoice(Rng& r) { return grunt(r, {0.12, 150, 120, kMm, kMm, 0.01, 0.06, 0.4, 0.3, 1, 0.02}); }

Buf woodBreak(Rng& r, double len, int cracks) {
    Buf b(frames(len));
    add(b, 0, tone(len, 120, 50, 0.06, 0.001, 0.08), 0.8);
    for (int i = 0; i < cracks; ++i) {
        // The first crack always lands at time zero and is the loudest, so the sound answers the
        // blow at once. The others scatter over the first 45% of the length with gains from 0.4 to
        // 0.9. Each crack also brings three bits of debris, so 7 cracks give 21.
        double at = i == 0 ? 0 : r.uni() * len * 0.45;
        double g = i == 0 ? 1.2 : 0.4 + 0.5 * r.uni();
        add(b, at, noise(r, 0.08, Band::Band, 900 + 2400 * r.uni(), 700, 1.5, 0.0005, 0.012), g);
        add(b, at, modes(0.15, {{r.around(420, 0.3), 0.04, 0.3}, {r.around(1130, 0.3), 0.025, 0.2}}), g);
    }
    for (int i = 0; i < cracks * 3; ++i)  // debris
        add(b, 0.08 + r.uni() * len * 0.6, noise(r, 0.03, Band::Band, 1500 + 3000 * r.uni(), 2000, 2, 0.0005, 0.006), 0.15 + 0.2 * r.uni());
    drive(b, 1.8);
    return finish(b);
}

Buf crateHit(Rng& r) {
    double p = r.around(1, 0.08);
    Buf b = modes(0.25, {{215, 0.06, 0.7}, {490, 0.045, 0.5}, {1040, 0.025, 0.3}}, p);
    add(b, 0, noise(r, 0.25, Band::Band, 1600, 900, 1, 0.0005, 0.01), 1.2);
    return finish(b);
}

Buf dummyHit(Rng& r) {
    Buf b(frames(0.35));
    add(b, 0, noise(r, 0.35, Band::Low, 520, 250, 0.8, 0.002, 0.07), 1.5);
    add(b, 0, tone(0.35, r.around(105, 0.06), 60, 0.06, 0.002, 0.1), 0.8);
    add(b, 0.05, modes(0.3, {{r.around(180, 0.05), 0.12, 0.15}}));  // the post creaks
    return finish(b);
}

// A bell-like note: sine with a quieter octave and fifth.
Buf bell(double len, double hz, double decay) {
    return modes(len, {{hz, decay, 1}, {hz * 2, decay * 0.5, 0.35}, {hz * 3, decay * 0.3, 0.12}});
}

Buf notes(std::initializer_list<std::pair<double, double>> atNote, double len, double decay) {
    Buf b(frames(len));
    // Each bell is shortened by its own start time, so all of them end together at len and add()
    // has no need to extend the buffer.
    for (auto [at, note] : atNote) add(b, at, bell(len - at, midiHz(note), decay));
    return b;
}

Buf weaponPickup(Rng& r) {
    Buf b = modes(0.45, {{1870, 0.2, 0.5}, {2630, 0.15, 0.4}, {3950, 0.09, 0.3}});
    add(b, 0, noise(r, 0.45, Band::High, 5000, 3000, 0.8, 0.002, 0.04), 0.5);
    add(b, 0.06, modes(0.35, {{2490, 0.12, 0.35}, {3310, 0.09, 0.25}}));
    return finish(b, 0.75);
}

Buf healthPickup() { return finish(notes({{0, 72}, {0.06, 76}, {0.12, 79}, {0.18, 84}}, 0.6, 0.12), 0.75); }

// The pitch glides over the first 30% of the sound and then holds: a 0.09 s press moves from 880
// to 1320 Hz within 27 ms.
Buf blip(double hz0, double hz1, double len, double decay) { return finish(tone(len, hz0, hz1, len * 0.3, 0.002, decay), 0.6); }

Buf starPop(Rng& r) {
    Buf b = tone(0.5, 320, 1500, 0.045, 0.001, 0.05, 0.8);
    add(b, 0.03, bell(0.47, midiHz(91), 0.12), 0.6);
    add(b, 0.05, bell(0.45, midiHz(96), 0.09), 0.4);
    add(b, 0, noise(r, 0.5, Band::High, 6000, 8000, 0.7, 0.002, 0.05), 0.2);
    return finish(b, 0.8);
}

Buf buttonStart(Rng& r) {
    Buf b = notes({{0, 79}, {0.07, 86}}, 0.55, 0.15);
    add(b, 0.07, noise(r, 0.4, Band::High, 7000, 9000, 0.7, 0.005, 0.06), 0.1);
    return finish(b, 0.75);
}

// Pulse-wave melody with a bass line: the short stings of the level flow.
Buf jingle(std::initializer_list<std::tuple<double, double, double>> lead, std::initializer_list<std::pair<double, double>> bass, double len) {
    Buf b(frames(len));
    for (auto [at, note, dur] : lead) {
        // The extra 0.25 s leaves room for the release after `dur`. A lead entry is start, note
        // and duration, while a bass entry is just start and note and rings until the end of the
        // jingle.
        Buf n(frames(dur + 0.25));
        double hz = midiHz(note), phase = 0;
        for (size_t i = 0; i < n.size(); ++i) {
            double t = double(i) / kRate;
            // The vibrato grows over the first 0.15 s, so short notes stay nearly straight and
            // long ones begin to sing.
            phase += hz * (1 + 0.006 * std::sin(kTau * 6 * t) * std::min(1.0, t / 0.15)) / kRate;
            double pulse = std::fmod(phase, 1.0) < 0.3 ? 1 : -1;
            // A 10 ms attack, a sag to roughly 0.7 over the note, then a quick release from that
            // level, so the parts join without an audible step.
            double a = t < 0.01 ? t / 0.01 : (t < dur ? 1 - 0.3 * (t - 0.01) / dur : 0.7 * std::exp(-(t - dur) / 0.05));
            n[i] = float(0.35 * pulse * a);
        }
        Svf soft;
        for (auto& v : n) v = float(soft.run(v, 3500, 0.7).lp);
        add(b, at, n);
    }
    for (auto [at, note] : bass) add(b, at, tone(len - at, midiHz(note), midiHz(note), 0.01, 0.005, 0.35), 0.6);
    return finish(b, 0.8);
}

// ---- Music ----

struct Track {
    double bpm;
    int bars;
    // Chords, minor flags and lead bars each repeat by modulo when shorter than `bars`. The first
    // two must therefore hold at least one entry, while an empty leadBars means no lead.
    std::vector<int> chordRoots;       // one a bar, MIDI notes
    std::vector<bool> minorChord;      // per bar
    // The patterns are indexed directly by step, so each string and each lead bar needs at least
    // 16 entries.
    std::string kick, snare, hat;      // 16 steps each: 'x' hit, 'o' soft or open, '.' rest
    std::string bassSteps;             // 16 steps: digit = semitone offset from the root (+12 with ')
    std::vector<std::vector<int>> leadBars;  // per bar, 16 steps: MIDI note or 0 rest, -1 hold
    double leadGain, padGain, arpGain;
};

Buf musicLoop(Rng& r, const Track& t) {
    // A sixteenth note: 0.1 s at 150 bpm, so four bars make a loop of 6.4 s or 141120 frames.
    double step = 60.0 / t.bpm / 4;
    double loopLen = step * 16 * t.bars;
    size_t loopFrames = frames(loopLen);
    // Drums and bass stay dry; the melodic parts get an echo.
    Buf b(loopFrames + frames(2.0)), wet(b.size());
    // Both buffers have two seconds to spare beyond the loop, where the last notes ring out before
    // wrap() folds them back.
    auto hit = [&](double at, const Buf& x, double gain) { add(b, at, x, gain); };
    auto melodic = [&](double at, const Buf& x, double gain) { add(wet, at, x, gain); };

    for (int bar = 0; bar < t.bars; ++bar) {
        int root = t.chordRoots[size_t(bar) % t.chordRoots.size()];
        bool minor = t.minorChord[size_t(bar) % t.minorChord.size()];
        int third = minor ? 3 : 4;
        for (int s = 0; s < 16; ++s) {
            // Taken from the start of the loop each time instead of adding up rounded steps. At
            // 140 bpm a step is 2362.5 frames, and rounding each one would slowly pull the parts
            // off the beat.
            double at = (bar * 16 + s) * step;
            char k = t.kick[size_t(s)], sn = t.snare[size_t(s)], h = t.hat[size_t(s)];
            if (k != '.') {
                Buf kick = tone(0.35, 150, 45, 0.05, 0.001, 0.16);
                add(kick, 0, noise(r, 0.02, Band::Band, 3000, 2000, 1, 0.0003, 0.003), 0.6);
                hit(at, kick, k == 'x' ? 0.9 : 0.55);
            }
            if (sn != '.') {
                Buf snare = noise(r, 0.25, Band::Band, 2200, 1600, 0.6, 0.001, 0.07);
                add(snare, 0, tone(0.15, 210, 170, 0.03, 0.001, 0.04), 0.6);
                hit(at, snare, sn == 'x' ? 0.55 : 0.25);
            }
            if (h != '.') hit(at, noise(r, h == 'o' ? 0.2 : 0.06, Band::High, 8000, 7000, 0.7, 0.0005, h == 'o' ? 0.06 : 0.015), 0.12);

            char bs = t.bassSteps[size_t(s)];
            if (bs != '.') {
                // The bass sits two octaves below the chord root. An apostrophe is a note of its
                // own, an octave up, '5' is the fifth (7 semitones), '3' follows the chord's minor
                // or major third, and other characters such as '0' play the root. With root 57,
                // '0' is note 33 at 55 Hz and '5' is note 40.
                int note = root - 24 + (bs == '\'' ? 12 : bs == '5' ? 7 : bs == '3' ? third : 0);
                double hz = midiHz(note), len = step * 1.8;
                Buf n(frames(len));
                Svf lp;
                double phase = 0;
                for (size_t i = 0; i < n.size(); ++i) {
                    double tt = double(i) / kRate;
                    phase += hz / kRate;
                    double saw = 2 * (phase - std::floor(phase)) - 1;
                    // The note lasts 1.8 steps and so overlaps the next step. The second factor
                    // ramps it to zero over its last 10 ms, since the decay alone would still be
                    // audible at the cut.
                    double a = env(tt, 0.004, step * 1.2) * std::min(1.0, (len - tt) / 0.01);
                    n[i] = float(lp.run(saw, 180 + 1400 * std::exp(-tt / 0.05), 1.2).lp * a);
                }
                hit(at, n, 0.5);
            }
            if (t.arpGain > 0 && s % 2 == 0) {  // chord tones, a step apart
                static const int arp[4] = {0, 1, 2, 1};
                int tones[3] = {root, root + third, root + 7};
                // Even steps walk root, third, fifth, third, an octave above the chord. Over a
                // major chord on 48 that is 60, 64, 67, 64, played twice a bar.
                int note = tones[arp[(s / 2) % 4]] + 12;
                melodic(at, bell(0.4, midiHz(note), 0.12), t.arpGain);
            }
        }
        if (t.padGain > 0) {  // a soft chord under the whole bar
            double barLen = step * 16;
            for (int note : {root, root + third, root + 7}) {
                Buf n(frames(barLen + 0.3));
                Svf lp;
                // Two saws start at random phases and are detuned 0.3% up and down, so they drift
                // slowly against each other and the chord shimmers instead of buzzing as one wave.
                double p1 = r.uni(), p2 = r.uni(), hz = midiHz(note);
                for (size_t i = 0; i < n.size(); ++i) {
                    double tt = double(i) / kRate;
                    p1 += hz * 1.003 / kRate;
                    p2 += hz * 0.997 / kRate;
                    double saw = (p1 - std::floor(p1)) + (p2 - std::floor(p2)) - 1;
                    // The chord fades in over 0.25 s and out over the 0.3 s past its bar, so
                    // neighbouring chords cross over. The last bar's fade-out runs beyond the loop
                    // and is folded onto its start.
                    double a = std::min(1.0, tt / 0.25) * std::min(1.0, std::max(0.0, (barLen + 0.3 - tt) / 0.3));
                    n[i] = float(lp.run(saw, 1200, 0.7).lp * a);
                }
                melodic(bar * barLen, n, t.padGain);
            }
        }
        if (!t.leadBars.empty()) {
            const auto& lead = t.leadBars[size_t(bar) % t.leadBars.size()];
            for (int s = 0; s < 16; ++s) {
                int note = lead[size_t(s)];
                // Skips rests as well as hold marks, which the note before them has already taken
                // into its length.
                if (note <= 0) continue;
                // Counts this step and the holds after it: 69, H at 150 bpm is two steps, 0.2 s.
                // Holds stop at the bar line, so a bar that opens with H is silent until its first
                // note.
                int held = 1;
                while (s + held < 16 && lead[size_t(s + held)] == -1) ++held;
                double dur = held * step, hz = midiHz(note), phase = 0;
                Buf n(frames(dur + 0.15));
                Svf lp;
                for (size_t i = 0; i < n.size(); ++i) {
                    double tt = double(i) / kRate;
                    phase += hz * (1 + 0.005 * std::sin(kTau * 5.5 * tt) * std::min(1.0, tt / 0.2)) / kRate;
                    double pulse = std::fmod(phase, 1.0) < 0.25 ? 1 : -1;
                    double a = tt < 0.008 ? tt / 0.008 : (tt < dur ? 0.85 : 0.85 * std::exp(-(tt - dur) / 0.04));
                    n[i] = float(lp.run(pulse, 2600, 0.9).lp * a);
                }
                melodic((bar * 16 + s) * step, n, t.leadGain);
            }
        }
    }

    // Tails past the loop's end sound again at its start, so the loop has no seam.
    auto wrap = [&](const Buf& x) {
        Buf l(x.begin(), x.begin() + ptrdiff_t(loopFrames));
        // The modulo also covers a tail longer than the loop itself, which would otherwise index
        // past the end.
        for (size_t i = loopFrames; i < x.size(); ++i) l[(i - loopFrames) % loopFrames] += x[i];
        return l;
    };
    Buf loop = wrap(b), melody = wrap(wet);
    // The echo wraps round too: two passes settle its feedback.
    size_t delay = frames(step * 3);
    Buf echo(loopFrames, 0);
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < loopFrames; ++i) {
            // Reads three steps back around the loop; adding loopFrames first keeps the unsigned
            // sum from going below zero. On the first pass the earliest frames find the end of the
            // echo still empty, and the second pass reads what the first left there.
            size_t j = (i + loopFrames - delay) % loopFrames;
            echo[i] = float(0.35 * (melody[j] + echo[j]));
        }
    // The melody is added once dry, then its repeats: the first at 0.6 * 0.35 = 0.21 of its level,
    // the next at about 0.07.
    for (size_t i = 0; i < loopFrames; ++i) loop[i] += melody[i] + 0.6f * echo[i];
    Svf dc;
    for (float v : loop) dc.run(v, 25, 0.7);  // warmed by the loop's end, as it will be when looping
    for (auto& v : loop) v = float(dc.run(v, 25, 0.7).hp);
    // Soft limit, then level.
    normalize(loop, 1.6);
    // The peak of 1.6 goes in at the bend of the curve, so loud moments are squeezed: a sample at
    // half the peak comes out at about 0.72 of it.
    for (auto& v : loop) v = float(std::tanh(v));
    normalize(loop, 0.8);
    // Doesn't go through finish(): its closing fade would leave a gap each time the loop comes
    // round.
    return loop;
}

std::vector<int> bar(std::initializer_list<int> steps) { return std::vector<int>(steps); }

constexpr int H = -1;  // hold the previous note

Track levelTrack() {
    // Four bars on A minor, F, C and G. Zero pad and arpeggio gains skip those parts altogether,
    // so only drums, bass and lead are rendered.
    return {150, 4, {57, 53, 48, 55}, {true, false, false, false},
            "x...x...x...x.o.", "....x.......x...", "x.x.x.x.x.x.x.xo", "0.0'0.0'0.0'5.3.",
            {bar({69, H, 72, H, 76, H, 74, 72, 69, H, H, H, 67, H, 69, H}), bar({65, H, 69, H, 72, H, 74, 72, 69, H, H, H, 0, 0, 64, H}),
             bar({67, H, 72, H, 76, H, 79, H, 76, H, 74, H, 72, H, 74, H}), bar({74, H, H, H, 71, H, 67, H, 71, H, 74, H, 76, H, H, H})},
            0.28, 0.0, 0.0};
}

Track secondLevelTrack() {
    // E minor, C, A minor and B major at 140 bpm. The last bar's lead ends in rests, which leaves
    // space before the loop comes round.
    return {140, 4, {52, 48, 45, 47}, {true, false, true, false},
            "x.....x.x.......", "....x.......x..o", "x.xox.x.x.xox.x.", "00.0'.0.00.0'.5.",
            {bar({64, H, H, 67, H, H, 71, H, 69, H, 67, H, 64, H, H, H}), bar({64, H, H, 67, H, H, 72, H, 71, H, 67, H, 64, H, 62, H}),
             bar({60, H, H, 64, H, H, 69, H, 67, H, 64, H, 60, H, H, H}), bar({59, H, H, 63, H, H, 66, H, 71, H, H, H, 0, 0, 0, 0})},
            0.25, 0.08, 0.0};
}

Track menuTrack() {
    // No lead bars here; the pad and the arpeggio carry the harmony over sparse drums.
    return {110, 4, {48, 57, 53, 55}, {false, true, false, false},
            "x.......x.......", "........o.......", "..x...x...x...x.", "0...5...0'..5...",
            {}, 0.0, 0.14, 0.22};
}

// ---- The table ----

struct Sound {
    std::string name;
    std::vector<std::string> files;  // under sfx/ or music/
    double volume;
    double minTimeBetweenCall = 0;
    bool loop = false;
};

struct Made {
    std::string file;
    std::function<Buf(Rng&)> make;
};

// Filled together by sound() and music(): `sounds` holds one entry per name, `made` one per file,
// both with the same relative paths. Registering a sound twice would list it twice in the table.
std::vector<Sound> sounds;
std::vector<Made> made;

// All variations share one maker and differ only through the seed taken from their file name. A
// maker that ignores its Rng would give identical variations, so those are registered with a count
// of 1. Changing a stem changes the noise and random pitches of the sound as well as its path.
void sound(std::string name, std::string stem, int variations, double volume, std::function<Buf(Rng&)> make, double minGap = 0) {
    Sound s{std::move(name), {}, volume, minGap, false};
    for (int i = 1; i <= variations; ++i) {
        std::string file = "sfx/";
        file.append(stem);
        // Numbers start at 1 and appear only when there is a choice: sfx/punch_hit_1.wav to _3,
        // but plain sfx/throw.wav.
        if (variations > 1) file.append("_").append(std::to_string(i));
        file.append(".wav");
        s.files.push_back(file);
        made.push_back({file, make});
    }
    sounds.push_back(std::move(s));
}

// Always one looping file with no minimum gap. The track is built only when render() runs the
// maker.
void music(std::string name, std::string stem, double volume, std::function<Track()> track) {
    std::string file = "music/" + stem + ".wav";
    sounds.push_back({std::move(name), {file}, volume, 0, true});
    made.push_back({file, [track](Rng& r) { return musicLoop(r, track()); }});
}

void defineSounds() {
    // Names the game code plays.
    sound("DefendHit", "defend_hit", 2, 0.8, block);
    sound("Drop", "body_drop", 2, 0.9, bodyDrop, 0.1);
    sound("PlayerKnockDownVoice", "knockdown_voice", 2, 0.8, [](Rng& r) { return knockDownVoice(r, 150, 0.95); });
    sound("EnemyGroundPunchHit", "ground_punch_hit", 2, 1.0, groundPunchHit);
    sound("EnemyDeath", "enemy_death", 2, 0.9, [](Rng& r) { return deathVoice(r, 120, 0.88); });
    sound("PlayerHit", "player_hit", 3, 0.8, playerHit);
    sound("FootStep", "footstep", 3, 0.5, footStep);
    sound("ButtonStart", "button_start", 1, 0.8, buttonStart);
    sound("StarPop", "star_pop", 1, 0.8, starPop);
    sound("UIButtonPress", "ui_press", 1, 0.7, [](Rng&) { return blip(880, 1320, 0.09, 0.03); });
    music("Music", "level_loop", 0.6, levelTrack);

    // Names for content fields: attacks, voices, weapons, props and menus.
    sound("PunchHit", "punch_hit", 3, 0.9, punchHit, 0.03);
    sound("KickHit", "kick_hit", 2, 0.9, kickHit, 0.03);
    sound("HardHit", "hard_hit", 2, 1.0, hardHit, 0.03);
    sound("WeaponHit", "weapon_hit", 2, 0.9, weaponHit, 0.03);
    sound("PunchWoosh", "punch_woosh", 3, 0.5, [](Rng& r) { return whoosh(r, 0.22, 600, 2600, 1.6, 0.45); });
    sound("KickWoosh", "kick_woosh", 2, 0.6, [](Rng& r) { return whoosh(r, 0.34, 300, 1500, 1.8, 0.5); });
    sound("WeaponSwing", "weapon_swing", 2, 0.6, [](Rng& r) { return whoosh(r, 0.4, 250, 1100, 3.0, 0.55); });
    sound("Throw", "throw", 1, 0.6, [](Rng& r) { return whoosh(r, 0.16, 900, 3800, 1.4, 0.3); });
    // Steps of the walk and run cycles: lighter than the landing's "FootStep".
    sound("Footstep", "run_step", 3, 0.35, runStep);
    sound("WeaponBreak", "weapon_break", 1, 0.9, [](Rng& r) { return woodBreak(r, 0.5, 4); });
    sound("WeaponPickup", "weapon_pickup", 1, 0.7, weaponPickup);
    sound("HealthPickup", "health_pickup", 1, 0.7, [](Rng&) { return healthPickup(); });
    sound("PlayerHitVoice", "hit_voice", 3, 0.7, [](Rng& r) { return hitVoice(r, 170, 1.0); }, 0.15);
    sound("PlayerDeathVoice", "death_voice", 1, 0.9, [](Rng& r) { return deathVoice(r, 165, 1.0); });
    sound("PlayerJumpVoice", "jump_voice", 2, 0.5, jumpVoice);
    sound("PlayerLandVoice", "land_voice", 1, 0.4, landVoice);
    sound("EnemyHitVoice", "enemy_hit_voice", 3, 0.7, [](Rng& r) { return hitVoice(r, 118, 0.88); }, 0.15);
    sound("EnemyKnockDownVoice", "enemy_knockdown_voice", 2, 0.8, [](Rng& r) { return knockDownVoice(r, 110, 0.88); });
    sound("CrateHit", "crate_hit", 2, 0.8, crateHit);
    sound("CrateBreak", "crate_break", 1, 0.9, [](Rng& r) { return woodBreak(r, 0.75, 7); });
    sound("DummyHit", "dummy_hit", 2, 0.8, dummyHit);
    sound("UIButtonSelect", "ui_select", 1, 0.5, [](Rng&) { return blip(1100, 1100, 0.05, 0.015); });
    sound("UIBack", "ui_back", 1, 0.6, [](Rng&) { return blip(1320, 880, 0.09, 0.03); });
    sound("HandPointer", "hand_pointer", 1, 0.4, [](Rng&) { return blip(2000, 1800, 0.03, 0.008); });
    sound("LevelStart", "level_start", 1, 0.8, [](Rng&) {
        return jingle({{0, 72, 0.1}, {0.12, 76, 0.1}, {0.24, 79, 0.1}, {0.36, 84, 0.6}}, {{0, 48}, {0.36, 55}}, 1.3);
    });
    sound("LevelComplete", "level_complete", 1, 0.8, [](Rng&) {
        return jingle({{0, 67, 0.12}, {0.15, 72, 0.12}, {0.3, 76, 0.12}, {0.45, 79, 0.25}, {0.75, 76, 0.12}, {0.9, 79, 0.7}},
                      {{0, 48}, {0.45, 53}, {0.9, 55}}, 1.9);
    });
    sound("LevelFailed", "level_failed", 1, 0.8, [](Rng&) {
        return jingle({{0, 67, 0.2}, {0.25, 66, 0.2}, {0.5, 65, 0.2}, {0.75, 64, 0.8}}, {{0, 43}, {0.75, 36}}, 1.8);
    });
    music("Music2", "level_loop_2", 0.6, secondLevelTrack);
    music("MenuMusic", "menu_loop", 0.55, menuTrack);
}

std::string tableJson() {
    // %g drops trailing zeros, so 1.0 is written as 1 and 0.55 stays 0.55.
    auto num = [](double v) {
        char s[32];
        std::snprintf(s, sizeof s, "%g", v);
        return std::string(s);
    };
    std::string out = "{\n  \"AudioList\": [\n";
    for (size_t i = 0; i < sounds.size(); ++i) {
        const Sound& s = sounds[i];
        // Names and paths go in without escaping, so they must not contain quotes or backslashes.
        // Paths gain the sounds/ prefix here, since `files` is relative to that folder.
        out += "    {\"name\": \"" + s.name + "\", \"volume\": " + num(s.volume) + ", \"MinTimeBetweenCall\": " +
               num(s.minTimeBetweenCall) + ", \"loop\": " + (s.loop ? "true" : "false") + ", \"clip\": [";
        for (size_t f = 0; f < s.files.size(); ++f) out += (f ? ", \"" : "\"") + std::string("sounds/") + s.files[f] + "\"";
        out += i + 1 < sounds.size() ? "]},\n" : "]}\n";
    }
    return out + "  ]\n}\n";
}

std::vector<uint8_t> render(const Made& m) {
    Rng rng{seedOf(m.file)};
    Buf b = m.make(rng);
    std::vector<int16_t> s(b.size());
    // The clamp guards the conversion to 16 bits. Scaling by 32767 keeps both signs symmetric: the
    // usual peak of 0.89 becomes 29163.
    for (size_t i = 0; i < b.size(); ++i) s[i] = int16_t(std::lround(std::clamp(b[i], -1.0f, 1.0f) * 32767.0f));
    return sb::encodeWav(sb::AudioClip(kRate, 1, std::move(s)));
}

std::vector<uint8_t> readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    // A file that can't be opened reads as empty, so a check reports a missing file as a
    // difference instead of needing a case of its own.
    if (!in) return {};
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool writeFile(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
    // Opening a stream doesn't create folders, so sfx/ and music/ are made here on first use.
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
    bool check = false;
    std::filesystem::path dir = std::filesystem::path(sb::contentDir()) / "sounds";
    // Exit status 2 means the arguments were not accepted, which keeps it apart from the 1 for
    // differences or failed writes.
    if (!gen::parseArgs(argc, argv, "make_sounds", &check, &dir)) return 2;
    defineSounds();

    std::map<std::string, std::vector<uint8_t>> files;
    // Everything is rendered in memory before the folder is touched. The path is the key, so two
    // sounds with the same stem would leave only the later render.
    for (const auto& m : made) files[m.file] = render(m);
    std::string table = tableJson();
    files["sounds.json"] = std::vector<uint8_t>(table.begin(), table.end());

    size_t total = 0;
    int problems = 0;
    // Carries on after a problem, so one run reports every file that differs or fails. The map
    // also fixes the order of the messages, sorted by path.
    for (const auto& [name, bytes] : files) {
        total += bytes.size();
        if (check) {
            if (readFile(dir / name) != bytes) {
                std::fprintf(stderr, "make_sounds: %s differs from what this tool makes\n", (dir / name).c_str());
                ++problems;
            }
        } else if (!writeFile(dir / name, bytes)) {
            std::fprintf(stderr, "make_sounds: cannot write %s\n", (dir / name).c_str());
            ++problems;
        }
    }
    // Looks the other way round for files with no counterpart in the map, such as those of a
    // renamed sound. Writing leaves them in place; only a check reports them. generic_string()
    // gives forward slashes to match the keys, and the directory test comes first because the
    // iterator throws on a missing folder.
    if (check && std::filesystem::is_directory(dir))
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
            if (e.is_regular_file() && !files.count(std::filesystem::relative(e.path(), dir).generic_string())) {
                std::fprintf(stderr, "make_sounds: %s is not made by this tool\n", e.path().c_str());
                ++problems;
            }
    // The file count includes sounds.json, so it is one more than the number of audio files.
    std::printf("make_sounds: %s %zu sounds in %zu files, %.0f KB, in %s\n", check ? "checked" : "wrote", sounds.size(),
                files.size(), double(total) / 1024.0, dir.c_str());
    return problems ? 1 : 0;
}

/*
 * Draws numbers from one 64-bit state: both range functions and value go through next, so a seed
 * repeats a run while the order of draws stays the same.
 */
#include "engine/core/random.h"

namespace sb {

namespace {
uint64_t state = 0x853c49e6748fea9bULL;
uint64_t seeded = 0;
}

void Random::seed(uint64_t s) {
    seeded = s;
    state = s ^ 0x9E3779B97F4A7C15ULL;
}

uint64_t Random::currentSeed() { return seeded; }

uint64_t Random::next() {
    // splitmix64: small, fast and the same on every platform and library.
    uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first, as INT_MAX - INT_MIN overflows int.
    uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(minInclusive));
    return int(int64_t(minInclusive) + int64_t(next() % span));
}

// The top 24 bits fit a float exactly; the largest, 2^24 - 1, gives 1.
float Random::value() { return float(next() >> 40) / float((1u << 24) - 1); }

float Random::range(float min, float max) { return min + (max - min) * value(); }

}  // namespace sb

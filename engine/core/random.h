#pragma once
// The one source of randomness. Seeded once (--seed) so a run can be replayed.
#include <cstdint>

namespace sb {

class Random {
public:
    static void seed(uint64_t seed);
    static uint64_t currentSeed();
    // Integer in [minInclusive, maxExclusive); answers min when the range is empty.
    static int range(int minInclusive, int maxExclusive);
    // Float in [min, max].
    static float range(float min, float max);
    // Float in [0, 1].
    static float value();
    static uint64_t next();
};

}  // namespace sb

/*
 * Bends the input with a sine, cosine or cubic curve, then blends between the two ends by the
 * result.
 */
#include "game/units/math_utilities.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.14159265358979f;

float lerpClamped(float start, float end, float t) { return start + (end - start) * std::clamp(t, 0.0f, 1.0f); }

}  // namespace

// At 0.5 the fraction is already about 0.71, where Coserp gives about 0.29.
float MathUtilities::Sinerp(float start, float end, float value) {
    return lerpClamped(start, end, std::sin(value * kPi * 0.5f));
}

float MathUtilities::Coserp(float start, float end, float value) {
    return lerpClamped(start, end, 1.0f - std::cos(value * kPi * 0.5f));
}

float MathUtilities::CoSinLerp(float start, float end, float value) {
    // An input of 0.25 gives 0.0625 * 2.5, about 0.16.
    return lerpClamped(start, end, value * value * (3.0f - 2.0f * value));
}

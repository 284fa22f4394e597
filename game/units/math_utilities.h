#pragma once
// Easing between two values; `value` runs 0..1, and the eased fraction is clamped to
// 0..1 (not the input) before the interpolation.
class MathUtilities {
public:
    MathUtilities() = delete;

    static float Sinerp(float start, float end, float value);     // fast start, slow end
    static float Coserp(float start, float end, float value);     // slow start, fast end
    static float CoSinLerp(float start, float end, float value);  // smooth start and end
};

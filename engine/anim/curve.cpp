/*
 * Finds a curve's value at a given time from the keys on either side of it. The evaluation takes
 * the slope leaving the near key and the slope reaching the far one, each worked out from that
 * key's tangent mode on every call, and joins them with a cubic. The search needs keys in time
 * order, so code that edits them directly must sort them again.
 */
#include "engine/anim/curve.h"

#include <algorithm>

namespace sb {

namespace {

float slope(const Keyframe& a, const Keyframe& b) {
    float dt = b.time - a.time;
    return dt > 1e-6f ? (b.value - a.value) / dt : 0.0f;
}

float outSlope(const std::vector<Keyframe>& k, size_t i) {
    switch (k[i].tangents) {
        case TangentMode::Free: return k[i].outTangent;
        case TangentMode::Linear: return i + 1 < k.size() ? slope(k[i], k[i + 1]) : (i > 0 ? slope(k[i - 1], k[i]) : 0.0f);
        // Between neighbours of value 0 at time 0 and 6 at time 3 the slope is 2, whatever this
        // key's value. End keys are flat.
        case TangentMode::Smooth: return i > 0 && i + 1 < k.size() ? slope(k[i - 1], k[i + 1]) : 0.0f;
    }
    return 0.0f;
}

float inSlope(const std::vector<Keyframe>& k, size_t i) {
    switch (k[i].tangents) {
        case TangentMode::Free: return k[i].inTangent;
        case TangentMode::Linear: return i > 0 ? slope(k[i - 1], k[i]) : (i + 1 < k.size() ? slope(k[i], k[i + 1]) : 0.0f);
        case TangentMode::Smooth: return i > 0 && i + 1 < k.size() ? slope(k[i - 1], k[i + 1]) : 0.0f;
    }
    return 0.0f;
}

}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> k) : keys(k) { sortKeys(); }

void AnimationCurve::sortKeys() {
    // Stable, so keys with equal times keep their given order, which decides the way a jump goes.
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

float AnimationCurve::evaluate(float t) const {
    if (keys.empty()) return 0.0f;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // First key after t; keys with equal times make a jump.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Keyframe& k) { return x < k.time; });
    size_t i1 = size_t(it - keys.begin());
    // The two end checks above guarantee a key on each side.
    size_t i0 = i1 - 1;
    const Keyframe& a = keys[i0];
    const Keyframe& b = keys[i1];
    float dt = b.time - a.time;
    if (dt <= 1e-6f) return b.value;
    float u = (t - a.time) / dt;
    float u2 = u * u, u3 = u2 * u;
    // Slopes are per unit of time but `u` runs from 0 to 1, hence the factor `dt`.
    float m0 = outSlope(keys, i0) * dt;
    float m1 = inSlope(keys, i1) * dt;
    return (2 * u3 - 3 * u2 + 1) * a.value + (u3 - 2 * u2 + u) * m0 + (-2 * u3 + 3 * u2) * b.value + (u3 - u2) * m1;
}

AnimationCurve AnimationCurve::constant(float t0, float t1, float value) {
    return {{t0, value}, {t1, value}};
}

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
    float s = t1 > t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return {{t0, v0, s, s}, {t1, v1, s, s}};
}

AnimationCurve AnimationCurve::easeInOut(float t0, float v0, float t1, float v1) {
    return {{t0, v0}, {t1, v1}};
}

}  // namespace sb

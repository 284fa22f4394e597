/*
 * Samples keyed tracks at a given time. Times at or beyond the end keys hold the end value; times
 * between go through segment, which picks the two surrounding keys and the blend that the vector
 * or quaternion overload then applies.
 */
#include "engine/anim/clip.h"

#include <algorithm>

namespace sb {

namespace {

// Index of the first key after t (1..size-1) and the blend towards it, shaped by mode.
template <class Key>
size_t segment(const std::vector<Key>& keys, float t, Interpolation mode, float& u) {
    // The callers have already returned for t at or outside the end keys, so a later key exists
    // and i1 - 1 is valid.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Key& k) { return x < k.time; });
    size_t i1 = size_t(it - keys.begin());
    const Key& a = keys[i1 - 1];
    const Key& b = keys[i1];
    float dt = b.time - a.time;
    u = dt > 1e-6f ? (t - a.time) / dt : 1.0f;
    switch (mode) {
        case Interpolation::Linear: break;
        // Eases in and out: u = 0.25 becomes 0.0625 * 2.5 = 0.156.
        case Interpolation::Smooth: u = u * u * (3 - 2 * u); break;
        case Interpolation::Step: u = 0; break;
    }
    return i1;
}

}  // namespace

Vec3 AnimationClip::sample(const std::vector<Vec3Key>& keys, float t, Interpolation mode) {
    if (keys.empty()) return {};
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    float u = 0;
    size_t i = segment(keys, t, mode, u);
    const Vec3& a = keys[i - 1].value;
    const Vec3& b = keys[i].value;
    return a + (b - a) * u;
}

Quat AnimationClip::sample(const std::vector<QuatKey>& keys, float t, Interpolation mode) {
    if (keys.empty()) return Quat::identity();
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    float u = 0;
    size_t i = segment(keys, t, mode, u);
    return Quat::slerp(keys[i - 1].value, keys[i].value, u);
}

}  // namespace sb

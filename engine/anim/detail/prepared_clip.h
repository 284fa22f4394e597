#pragma once
// A clip readied for sampling every frame by many animators. Channels keyed at the same
// times share one key search, found from where the last one ended; each rotation segment
// keeps the part of its slerp that does not depend on the time. Answers exactly what
// AnimationClip::sample answers.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/anim/clip.h"

namespace sb::detail {

// Where a time falls on a list of key times: before the first key, after the last, or
// between keys `index - 1` and `index`, `u` of the way (before shaping).
struct KeySpot {
    uint32_t index = 0;  // 0: at or before the first key; the key count: at or after the last
    float u = 0;
};

class PreparedClip {
public:
    explicit PreparedClip(std::shared_ptr<const AnimationClip> clip);

    const AnimationClip& clip() const { return *clip_; }
    size_t gridCount() const { return grids_.size(); }
    // `cursor` is where the last search of this grid ended for this caller (0 at first).
    KeySpot find(size_t grid, float t, uint32_t& cursor) const;

    // The grid of each channel of track `track`, -1 where the channel has no keys.
    struct TrackGrids {
        int position = -1, rotation = -1, scale = -1;
    };
    const TrackGrids& grids(size_t track) const { return tracks_[track]; }

    Vec3 position(size_t track, KeySpot at) const { return vec3(clip_->tracks[track].position, track, at); }
    Vec3 scale(size_t track, KeySpot at) const { return vec3(clip_->tracks[track].scale, track, at); }
    Quat rotation(size_t track, KeySpot at) const;

private:
    struct Grid {
        std::vector<float> times;
        bool sorted = true;  // else every search starts afresh, as an unsorted list would
    };
    // The far key of a segment turned into the near key's hemisphere and the angle
    // between them. Keys so close that the slerp is a lerp have no angle; between two
    // equal keys (a held pose) the lerp gives one rotation at every time, kept in `to`.
    struct Segment {
        enum class Kind : uint8_t { Slerp, Lerp, Still };
        Quat to;
        float angle = 0, sinAngle = 0;
        Kind kind = Kind::Lerp;
    };

    Vec3 vec3(const std::vector<Vec3Key>& keys, size_t track, KeySpot at) const;
    float shaped(size_t track, float u) const;
    int gridOf(const std::vector<float>& times);

    std::shared_ptr<const AnimationClip> clip_;
    std::vector<Grid> grids_;
    std::vector<TrackGrids> tracks_;
    std::vector<std::vector<Segment>> segments_;  // per track, per rotation key (0 unused)
};

// Inline: called for every channel of every animator each frame.
inline KeySpot PreparedClip::find(size_t grid, float t, uint32_t& cursor) const {
    const Grid& g = grids_[grid];
    const std::vector<float>& times = g.times;
    const uint32_t n = uint32_t(times.size());
    if (t <= times.front()) return {0, 0};
    if (t >= times.back()) return {n, 0};
    // The first key after t: where the last search ended, or the one after it as time
    // moves on, else a fresh search.
    uint32_t i = cursor;
    auto holds = [&](uint32_t k) { return k >= 1 && k < n && times[k - 1] <= t && t < times[k]; };
    if (!g.sorted || !holds(i)) {
        if (g.sorted && holds(i + 1)) ++i;
        else i = uint32_t(std::upper_bound(times.begin(), times.end(), t) - times.begin());
    }
    cursor = i;
    float dt = times[i] - times[i - 1];
    return {i, dt > 1e-6f ? (t - times[i - 1]) / dt : 1.0f};
}

inline float PreparedClip::shaped(size_t track, float u) const {
    switch (clip_->tracks[track].interpolation) {
        case Interpolation::Linear: break;
        case Interpolation::Smooth: u = u * u * (3 - 2 * u); break;
        case Interpolation::Step: u = 0; break;
    }
    return u;
}

inline Vec3 PreparedClip::vec3(const std::vector<Vec3Key>& keys, size_t track, KeySpot at) const {
    if (at.index == 0) return keys.front().value;
    if (at.index >= keys.size()) return keys.back().value;
    const Vec3& a = keys[at.index - 1].value;
    const Vec3& b = keys[at.index].value;
    return a + (b - a) * shaped(track, at.u);
}

inline Quat PreparedClip::rotation(size_t track, KeySpot at) const {
    const std::vector<QuatKey>& keys = clip_->tracks[track].rotation;
    if (at.index == 0) return keys.front().value;
    if (at.index >= keys.size()) return keys.back().value;
    const Quat a = keys[at.index - 1].value;
    const Segment& s = segments_[track][at.index];
    const Quat b = s.to;
    if (s.kind == Segment::Kind::Still) return b;
    const float t = clamp01(shaped(track, at.u));
    if (s.kind == Segment::Kind::Lerp) {
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
            .normalized();
    }
    float wa = std::sin((1 - t) * s.angle) / s.sinAngle, wb = std::sin(t * s.angle) / s.sinAngle;
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

}  // namespace sb::detail

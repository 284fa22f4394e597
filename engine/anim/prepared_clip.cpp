/*
 * Does the work on a clip that does not depend on the time, once, when the object is built.
 * Channels with identical key times are given the same grid, and each pair of neighbouring
 * rotation keys gets a segment saying how to blend them. Sampling still reads key values from the
 * clip, so its tracks must not change afterwards.
 */
#include "engine/anim/detail/prepared_clip.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sb::detail {

namespace {

template <class Key>
std::vector<float> timesOf(const std::vector<Key>& keys) {
    std::vector<float> t;
    t.reserve(keys.size());
    for (const Key& k : keys) t.push_back(k.time);
    return t;
}

}  // namespace

PreparedClip::PreparedClip(std::shared_ptr<const AnimationClip> clip) : clip_(std::move(clip)) {
    tracks_.resize(clip_->tracks.size());
    segments_.resize(clip_->tracks.size());
    for (size_t i = 0; i < clip_->tracks.size(); ++i) {
        const NodeTrack& track = clip_->tracks[i];
        TrackGrids& g = tracks_[i];
        if (!track.position.empty()) g.position = gridOf(timesOf(track.position));
        if (!track.scale.empty()) g.scale = gridOf(timesOf(track.scale));
        if (track.rotation.empty()) continue;
        g.rotation = gridOf(timesOf(track.rotation));
        // The time-free half of Quat::slerp, worked out the same way.
        std::vector<Segment>& segs = segments_[i];
        segs.resize(track.rotation.size());
        for (size_t k = 1; k < track.rotation.size(); ++k) {
            Quat a = track.rotation[k - 1].value, b = track.rotation[k].value;
            float d = Quat::dot(a, b);
            // A negated quaternion is the same rotation; flipping it makes the blend take the
            // shorter way.
            if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
            Segment& s = segs[k];
            s.to = b;
            if (d > 0.9995f) {
                // Bytes are compared because == would take -0 and +0 as equal. Keys that are
                // merely close stay Lerp, avoiding a division by a tiny sine.
                if (std::memcmp(&a, &b, sizeof a) != 0) continue;
                // b - a is +0 everywhere, so every time lerps to a + 0.
                s.kind = Segment::Kind::Still;
                s.to = Quat{a.x + 0.0f, a.y + 0.0f, a.z + 0.0f, a.w + 0.0f}.normalized();
                continue;
            }
            s.kind = Segment::Kind::Slerp;
            s.angle = std::acos(d);
            s.sinAngle = std::sin(s.angle);
        }
    }
}

int PreparedClip::gridOf(const std::vector<float>& times) {
    // Times must match exactly, since a grid's search result is used for every channel on it.
    for (size_t i = 0; i < grids_.size(); ++i)
        if (grids_[i].times == times) return int(i);
    grids_.push_back({times, std::is_sorted(times.begin(), times.end())});
    return int(grids_.size() - 1);
}

}  // namespace sb::detail

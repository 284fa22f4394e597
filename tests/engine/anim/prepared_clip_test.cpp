#include "engine/anim/detail/prepared_clip.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <filesystem>

#include "engine/core/asset_loaders.h"

namespace sb {
namespace {

template <class T>
bool sameBits(const T& a, const T& b) {
    using Bits = std::array<uint32_t, sizeof(T) / 4>;
    return std::bit_cast<Bits>(a) == std::bit_cast<Bits>(b);
}

// Samples every channel at each time in turn, as an animator does with one set of
// cursors, and expects exactly what AnimationClip::sample gives, bit for bit.
void expectSameAsSample(const std::shared_ptr<const AnimationClip>& clip, const std::vector<float>& times,
                        const std::string& what) {
    detail::PreparedClip prepared(clip);
    std::vector<uint32_t> cursors(prepared.gridCount(), 0);
    int wrong = 0;
    for (float t : times) {
        for (size_t ti = 0; ti < clip->tracks.size() && wrong < 5; ++ti) {
            const NodeTrack& track = clip->tracks[ti];
            const auto& g = prepared.grids(ti);
            auto spot = [&](int grid) { return prepared.find(size_t(grid), t, cursors[size_t(grid)]); };
            if (g.position >= 0 && !sameBits(prepared.position(ti, spot(g.position)),
                                             AnimationClip::sample(track.position, t, track.interpolation))) {
                ADD_FAILURE() << what << ": position of " << track.path << " at " << t;
                ++wrong;
            }
            if (g.rotation >= 0 && !sameBits(prepared.rotation(ti, spot(g.rotation)),
                                             AnimationClip::sample(track.rotation, t, track.interpolation))) {
                ADD_FAILURE() << what << ": rotation of " << track.path << " at " << t;
                ++wrong;
            }
            if (g.scale >= 0 && !sameBits(prepared.scale(ti, spot(g.scale)),
                                          AnimationClip::sample(track.scale, t, track.interpolation))) {
                ADD_FAILURE() << what << ": scale of " << track.path << " at " << t;
                ++wrong;
            }
        }
    }
}

// Frame steps forward through two passes, back to the start, long jumps both ways, every
// key time exactly, and times before the first key and after the last.
std::vector<float> playTimes(const AnimationClip& clip) {
    std::vector<float> times;
    const float length = std::max(clip.length, 0.1f);
    for (int pass = 0; pass < 2; ++pass)
        for (float t = 0; t <= length; t += 1.0f / 60.0f) times.push_back(t);
    for (float f : {0.9f, 0.1f, 0.75f, 0.2f, 0.5f, 0.49f, 0.51f, -0.5f, 1.5f}) times.push_back(length * f);
    for (const NodeTrack& track : clip.tracks)
        for (const auto& k : track.rotation) times.push_back(k.time);
    return times;
}

TEST(AnimPreparedClip, SamplesEveryShippedClipExactlyAsTheClipDoes) {
    namespace fs = std::filesystem;
    int clips = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(contentDir()) / "anim")) {
        const std::string path = entry.path().string();
        if (!path.ends_with(".clip.json")) continue;
        std::string error;
        std::shared_ptr<const AnimationClip> clip = loadClipFile(path, error);
        ASSERT_TRUE(clip) << error;
        expectSameAsSample(clip, playTimes(*clip), path);
        ++clips;
    }
    EXPECT_GT(clips, 20);
}

TEST(AnimPreparedClip, SamplesAwkwardKeysExactlyAsTheClipDoes) {
    auto clip = std::make_shared<AnimationClip>();
    clip->length = 1;
    const Quat turned = Quat::euler(0, 170, 0), opposite{-turned.x, -turned.y, -turned.z, -turned.w};
    const Quat negativeZero{-0.0f, 0, -0.0f, 1};
    auto track = [&](const char* path, Interpolation mode) -> NodeTrack& {
        clip->tracks.push_back({path, {}, {}, {}, mode});
        return clip->tracks.back();
    };
    // A jump (two keys at one time), a held pose whose keys hold -0, keys in the other
    // hemisphere, and a slerp wide enough not to be a lerp.
    track("Jump", Interpolation::Linear).rotation = {
        {0, Quat::identity()}, {0.5f, turned}, {0.5f, Quat::euler(40, 0, 0)}, {1, opposite}};
    track("Held", Interpolation::Smooth).rotation = {{0, negativeZero}, {0.3f, negativeZero}, {0.6f, turned}};
    track("Stepped", Interpolation::Step).position = {{0.1f, {1, 2, 3}}, {0.4f, {-0.0f, 5, 0}}, {0.4f, {2, 2, 2}}};
    // Channels of one track on different key times, and a single key.
    NodeTrack& mixed = track("Mixed", Interpolation::Linear);
    mixed.position = {{0, {0, 0, 0}}, {0.25f, {1, 0, 0}}, {1, {0, 0, 4}}};
    mixed.rotation = {{0.2f, Quat::euler(0, 0, 30)}, {0.9f, Quat::euler(0, 0, -60)}};
    mixed.scale = {{0.5f, {2, 2, 2}}};
    // Out of order, which only code can build: searched afresh every time, as the clip does.
    track("Unsorted", Interpolation::Linear).position = {{0, {0, 0, 0}}, {0.7f, {1, 1, 1}}, {0.3f, {3, 0, 0}}, {1, {0, 0, 0}}};
    std::vector<float> times = playTimes(*clip);
    for (float t : {0.0f, 0.1f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.9f, 1.0f, 0.4999f, 0.5001f}) times.push_back(t);
    expectSameAsSample(clip, times, "awkward clip");
}

}  // namespace
}  // namespace sb

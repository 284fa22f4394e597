#pragma once
// Animation clips: keyed local position, rotation and scale of the nodes under an
// animated object, a root-motion track, and events that call named operations on
// that object at chosen times. Clips are content (".clip.json", see content/anim/README.md).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/math.h"
#include "engine/core/message.h"

namespace sb {

enum class Interpolation { Linear, Smooth, Step };

struct Vec3Key {
    float time = 0;  // s from the clip's start
    Vec3 value;
};

struct QuatKey {
    float time = 0;  // s
    Quat value;
};

struct NodeTrack {
    std::string path;  // under the animated object, "Body/ArmR"; empty for the object itself
    std::vector<Vec3Key> position;
    std::vector<QuatKey> rotation;
    std::vector<Vec3Key> scale;
    Interpolation interpolation = Interpolation::Linear;
};

struct AnimationEvent {
    float time = 0;        // s from the clip's start
    std::string function;  // message sent to the animated object
    MessageArg arg;
};

class AnimationClip : public Asset {
public:
    std::string name;   // for messages; the file name when loaded
    float length = 0;   // s
    bool loop = false;
    float speed = 1;    // playback rate
    std::vector<NodeTrack> tracks;
    // Displacement of the animated object since the clip's start, in its own axes.
    std::vector<Vec3Key> rootMotion;
    std::vector<AnimationEvent> events;  // in content order; each fires at its own time

    static Vec3 sample(const std::vector<Vec3Key>& keys, float t, Interpolation mode = Interpolation::Linear);
    static Quat sample(const std::vector<QuatKey>& keys, float t, Interpolation mode = Interpolation::Linear);
    Vec3 rootMotionAt(float t) const { return rootMotion.empty() ? Vec3{} : sample(rootMotion, t); }
};

// Reads a clip from JSON text. `source` names it in error lines; null with `error` set
// to a line naming the source and the place when the text is not a valid clip.
std::shared_ptr<AnimationClip> parseClip(std::string_view json, const std::string& source, std::string& error);
std::shared_ptr<AnimationClip> loadClipFile(const std::string& filePath, std::string& error);

}  // namespace sb

#pragma once
// What the clip generators share: the fighters' skeleton (every character has the same
// node names and leg lengths), poses keyed by joint angles, legs solved from where a
// planted foot stands, and the writing of clips as animation content.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "tools/generator_args.h"

namespace rig {

using sb::Quat;
using sb::Vec3;

constexpr float kPi = 3.14159265f;
constexpr float kThigh = 0.42f;       // hip joint to knee
constexpr float kShin = 0.43f;        // knee to ankle
constexpr float kAnkleHeight = 0.07f;  // ankle above the ground with the sole flat
constexpr float kHipX = 0.11f;        // hip joints beside the hips node
constexpr float kHipY = -0.04f;
constexpr float kSampleRate = 30;     // keys per second of the solved tracks

struct Euler {
    float x = 0, y = 0, z = 0;
};

struct Leg {
    bool planted = true;  // solved from `ankle`, else posed by the angles
    Vec3 ankle;           // in the model's axes
    float toe = 0;        // degrees the toe points up from flat
    Euler hip, knee, foot;
};

struct Pose {
    Vec3 hips{0, 0.86f, 0};
    float hipsPitch = 0;  // forward lean of the whole body (degrees, about x)
    float hipsRoll = 0;   // only for poses without planted feet
    Euler spine, head, shoulderL, elbowL, shoulderR, elbowR;
    Leg legL, legR;
};

inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Euler lerp(Euler a, Euler b, float t) { return {lerp(a.x, b.x, t), lerp(a.y, b.y, t), lerp(a.z, b.z, t)}; }
inline Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline float ease(float t) { return t * t * (3 - 2 * t); }
inline float deg(float rad) { return rad * 180 / kPi; }

inline Vec3 hipJoint(const Pose& p, float side) {
    return p.hips + Quat::euler(p.hipsPitch, 0, p.hipsRoll) * Vec3{side * kHipX, kHipY, 0};
}

// Two-bone solve in the leg's plane; the foot ends flat (or at its toe angle) on the ground.
inline Leg solve(const Pose& p, Leg leg, float side, float* miss) {
    if (!leg.planted) return leg;
    Vec3 t = Quat::euler(p.hipsPitch, 0, 0).inverse() * (leg.ankle - p.hips) - Vec3{side * kHipX, kHipY, 0};
    float reach = std::sqrt(t.y * t.y + t.z * t.z);
    float d = std::clamp(reach, 0.2f, kThigh + kShin - 0.002f);
    float toward = std::atan2(t.z, -t.y);
    float thighOff = std::acos(std::clamp((kThigh * kThigh + d * d - kShin * kShin) / (2 * kThigh * d), -1.f, 1.f));
    float bend = kPi - std::acos(std::clamp((kThigh * kThigh + kShin * kShin - d * d) / (2 * kThigh * kShin), -1.f, 1.f));
    leg.hip = {-deg(toward + thighOff)};
    leg.knee = {deg(bend)};
    leg.foot = {-leg.toe - (p.hipsPitch + leg.hip.x + leg.knee.x)};
    // Check by the forward chain: where the solved angles really put the ankle.
    Quat hq = Quat::euler(p.hipsPitch, 0, 0) * Quat::euler(leg.hip.x, 0, 0);
    Vec3 ankle = hipJoint(p, side) + hq * (Vec3{0, -kThigh, 0} + Quat::euler(leg.knee.x, 0, 0) * Vec3{0, -kShin, 0});
    Vec3 want = leg.ankle;
    want.x = ankle.x;  // the legs swing in their own plane; sideways placement is the hip's
    *miss = std::max(*miss, (ankle - want).length());
    leg.planted = false;
    return leg;
}

inline Leg mixLegs(const Pose& pa, const Leg& a, const Pose& pb, const Leg& b, const Pose& at, float t, float side,
                   float* miss) {
    if (a.planted && b.planted) {
        Leg m = a;
        m.ankle = lerp(a.ankle, b.ankle, t);
        m.toe = lerp(a.toe, b.toe, t);
        return solve(at, m, side, miss);
    }
    Leg sa = solve(pa, a, side, miss), sb = solve(pb, b, side, miss);
    Leg m;
    m.planted = false;
    m.hip = lerp(sa.hip, sb.hip, t);
    m.knee = lerp(sa.knee, sb.knee, t);
    m.foot = lerp(sa.foot, sb.foot, t);
    return m;
}

inline Pose mix(const Pose& a, const Pose& b, float t, float* miss) {
    Pose m;
    m.hips = lerp(a.hips, b.hips, t);
    m.hipsPitch = lerp(a.hipsPitch, b.hipsPitch, t);
    m.hipsRoll = lerp(a.hipsRoll, b.hipsRoll, t);
    m.spine = lerp(a.spine, b.spine, t);
    m.head = lerp(a.head, b.head, t);
    m.shoulderL = lerp(a.shoulderL, b.shoulderL, t);
    m.elbowL = lerp(a.elbowL, b.elbowL, t);
    m.shoulderR = lerp(a.shoulderR, b.shoulderR, t);
    m.elbowR = lerp(a.elbowR, b.elbowR, t);
    m.legL = mixLegs(a, a.legL, b, b.legL, m, t, -1, miss);
    m.legR = mixLegs(a, a.legR, b, b.legR, m, t, 1, miss);
    return m;
}

struct Event {
    float time;
    std::string call;
    std::string arg;  // JSON text of the argument, empty for none
};

struct Clip {
    std::string name;
    std::string comment;
    float length = 1;
    bool loop = false;
    float speed = 1;
    std::function<Pose(float)> at;  // the pose at a time, feet not yet solved
    std::vector<Event> events;
};

struct Key {
    float time;
    Pose pose;
};

// A pose at any time from key poses, eased between neighbours.
inline std::function<Pose(float)> keyed(std::vector<Key> keys) {
    return [keys](float t) {
        float miss = 0;
        if (t <= keys.front().time) return keys.front().pose;
        for (size_t i = 0; i + 1 < keys.size(); ++i)
            if (t <= keys[i + 1].time) {
                float u = (t - keys[i].time) / (keys[i + 1].time - keys[i].time);
                return mix(keys[i].pose, keys[i + 1].pose, ease(u), &miss);
            }
        return keys.back().pose;
    };
}

inline Leg planted(float side, float z, float toe = 0) {
    Leg l;
    l.ankle = {side * kHipX, kAnkleHeight, z};
    l.toe = toe;
    return l;
}

inline Leg posed(Euler hip, Euler knee, Euler foot = {}) {
    Leg l;
    l.planted = false;
    l.hip = hip;
    l.knee = knee;
    l.foot = foot;
    return l;
}

// ---- writing -----------------------------------------------------------------------------

inline std::string num(float v) {
    if (std::fabs(v) < 5e-5f) v = 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", double(v));
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

struct Track {
    std::string path;
    std::vector<std::pair<float, Vec3>> position, rotation;
};

// The clip as content, sampled at kSampleRate; `tool` names the generator in the header.
inline std::string clipJson(const Clip& c, float* worstMiss, const std::string& tool) {
    const char* paths[] = {"Hips", "Hips/Spine", "Hips/Spine/Neck/Head", "Hips/Spine/ShoulderL",
                           "Hips/Spine/ShoulderL/ElbowL", "Hips/Spine/ShoulderR", "Hips/Spine/ShoulderR/ElbowR",
                           "Hips/HipL", "Hips/HipL/KneeL", "Hips/HipL/KneeL/FootL", "Hips/HipR",
                           "Hips/HipR/KneeR", "Hips/HipR/KneeR/FootR"};
    std::vector<Track> tracks;
    for (const char* p : paths) tracks.push_back({p, {}, {}});
    int samples = c.length > 0 ? std::max(2, int(std::lround(c.length * kSampleRate)) + 1) : 1;
    for (int i = 0; i < samples; ++i) {
        float t = samples == 1 ? 0 : c.length * float(i) / float(samples - 1);
        Pose p = c.at(t);
        float miss = 0;
        Leg l = solve(p, p.legL, -1, &miss), r = solve(p, p.legR, 1, &miss);
        *worstMiss = std::max(*worstMiss, miss);
        auto v = [](Euler e) { return Vec3{e.x, e.y, e.z}; };
        Vec3 rot[] = {{p.hipsPitch, 0, p.hipsRoll}, v(p.spine), v(p.head), v(p.shoulderL), v(p.elbowL), v(p.shoulderR),
                      v(p.elbowR), v(l.hip), v(l.knee), v(l.foot), v(r.hip), v(r.knee), v(r.foot)};
        tracks[0].position.push_back({t, p.hips});
        for (size_t k = 0; k < tracks.size(); ++k) tracks[k].rotation.push_back({t, rot[k]});
    }
    std::ostringstream o;
    o << "// " << c.comment << "\n// Written by tools/" << tool << "; change the tool, not this file.\n{\n";
    o << "  \"length\": " << num(c.length) << ",\n";
    if (c.loop) o << "  \"loop\": true,\n";
    if (c.speed != 1) o << "  \"speed\": " << num(c.speed) << ",\n";
    o << "  \"tracks\": {\n";
    auto keys = [&](const std::vector<std::pair<float, Vec3>>& ks) {
        std::string s = "[";
        for (size_t i = 0; i < ks.size(); ++i) {
            if (i) s += ", ";
            s += "[" + num(ks[i].first) + ", " + num(ks[i].second.x) + ", " + num(ks[i].second.y) + ", " +
                 num(ks[i].second.z) + "]";
        }
        return s + "]";
    };
    for (size_t k = 0; k < tracks.size(); ++k) {
        o << "    \"" << tracks[k].path << "\": {";
        if (!tracks[k].position.empty()) o << "\"position\": " << keys(tracks[k].position) << ",\n      ";
        o << "\"rotation\": " << keys(tracks[k].rotation) << "}" << (k + 1 < tracks.size() ? "," : "") << "\n";
    }
    o << "  }";
    if (!c.events.empty()) {
        o << ",\n  \"events\": [\n";
        for (size_t i = 0; i < c.events.size(); ++i) {
            const Event& e = c.events[i];
            o << "    {\"time\": " << num(e.time) << ", \"call\": \"" << e.call << "\"";
            if (!e.arg.empty()) o << ", \"arg\": " << e.arg;
            o << "}" << (i + 1 < c.events.size() ? "," : "") << "\n";
        }
        o << "  ]";
    }
    o << "\n}\n";
    return o.str();
}

// Adds each clip's content file to `files`. A foot that cannot reach where it is asked
// to stand would slide: answers how many clips have one, after a line each.
inline int addClipFiles(const std::vector<Clip>& clips, const std::string& tool,
                        std::map<std::string, std::string>* files) {
    int problems = 0;
    for (const Clip& c : clips) {
        float miss = 0;
        (*files)[c.name + ".clip.json"] = clipJson(c, &miss, tool);
        if (miss > 0.003f) {
            std::fprintf(stderr, "%s: %s: a planted foot misses its place by %.3f units\n", tool.c_str(),
                         c.name.c_str(), double(miss));
            ++problems;
        }
    }
    return problems;
}

// Writes `items` one a line, indented, with commas between.
inline void writeLines(std::ostream& o, const std::vector<std::string>& items, const char* indent = "    ") {
    for (size_t i = 0; i < items.size(); ++i) o << indent << items[i] << (i + 1 < items.size() ? "," : "") << "\n";
}

// A state machine's state that plays one clip.
inline std::string clipState(const std::string& name, const std::string& clip) {
    return "{\"name\": \"" + name + "\", \"clip\": \"" + clip + "\"}";
}

// Ends a state machine's parameters with `triggers` and opens its states, which begin
// at "Locomotion".
inline void writeTriggersAndOpenStates(std::ostream& o, const std::vector<std::string>& triggers) {
    std::vector<std::string> lines;
    for (const std::string& t : triggers) lines.push_back("\"" + t + "\": \"trigger\"");
    writeLines(o, lines);
    o << "  },\n  \"entry\": \"Locomotion\",\n  \"states\": [\n";
}

// Writes the files into `dir`, or with `check` compares them with what is there.
// Answers the exit status: 0, or 1 after a line per difference or failure.
inline int writeOrCheck(const std::map<std::string, std::string>& files, const std::filesystem::path& dir, bool check,
                        const std::string& tool) {
    int problems = 0;
    for (const auto& [name, text] : files) {
        if (check) {
            if (gen::readFile(dir / name) != text) {
                std::fprintf(stderr, "%s: %s differs from what this tool makes\n", tool.c_str(), (dir / name).c_str());
                ++problems;
            }
            continue;
        }
        std::filesystem::create_directories(dir);
        std::ofstream out(dir / name, std::ios::binary);
        out << text;
        if (!out) {
            std::fprintf(stderr, "%s: cannot write %s\n", tool.c_str(), (dir / name).c_str());
            return 1;
        }
    }
    if (check && problems) return 1;
    std::printf("%s: %s %zu files in %s\n", tool.c_str(), check ? "checked" : "wrote", files.size(), dir.c_str());
    return 0;
}

// A generator's whole run: the command line, then `make` fills the files (answering how many
// problems it found), then they are written or checked in `dir` (or the one given).
inline int runGenerator(int argc, char** argv, const std::string& tool, std::filesystem::path dir,
                        const std::function<int(std::map<std::string, std::string>*)>& make) {
    bool check = false;
    if (!gen::parseArgs(argc, argv, tool, &check, &dir)) return 2;
    std::map<std::string, std::string> files;
    if (make(&files) > 0) return 1;
    return writeOrCheck(files, dir, check, tool);
}

}  // namespace rig

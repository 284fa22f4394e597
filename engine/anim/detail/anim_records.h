#pragma once
// The shapes of clip and controller files as records, read by the content reader.
// What cannot be said by a field's type alone (keys in time order, names of states
// and parameters) is checked when the records are turned into clips and controllers.
// Internal to engine/anim.
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/anim/clip.h"
#include "engine/anim/controller.h"
#include "engine/core/record_file.h"
#include "engine/core/fields.h"

namespace sb {

inline std::span<const EnumEntry> enumNames(Interpolation*) {
    static constexpr EnumEntry e[] = {{"linear", 0}, {"smooth", 1}, {"step", 2}};
    return e;
}

namespace anim {

inline constexpr float kNotGiven = NAN;

using KeyList = std::vector<std::array<float, 4>>;  // [time, x, y, z]

struct TrackFile {
    KeyList position, rotation, scale;  // rotation keys are Euler angles in degrees
    std::variant<std::monostate, Interpolation> interpolation;  // none: the clip's

    template <class Visit> void fields(Visit& v) {
        v("position", position);
        v("rotation", rotation);
        v("scale", scale);
        v("interpolation", interpolation);
    }
};

struct EventFile {
    float time = kNotGiven;  // s from the clip's start
    std::string call;        // the operation it runs
    std::variant<std::monostate, std::string, int, float> arg;

    template <class Visit> void fields(Visit& v) {
        v("time", time);
        if (std::isnan(time)) v.reject("time", "the event's time in s from the clip's start");
        else if (time < 0) v.reject("time", "a time at or after the clip's start");
        v("call", call);
        if (call.empty()) v.reject("call", "the name of the operation the event runs");
        v("arg", arg);
    }
};

struct ClipFile {
    float length = kNotGiven;  // s; not given: the time of the last key or event
    bool loop = false;
    float speed = 1;
    Interpolation interpolation = Interpolation::Linear;
    std::map<std::string, TrackFile> tracks;  // by node path under the animated object
    KeyList rootMotion;
    std::vector<EventFile> events;

    template <class Visit> void fields(Visit& v) {
        v("length", length);
        if (length < 0) v.reject("length", "a length of 0 s or more");
        v("loop", loop);
        v("speed", speed);
        if (!(speed > 0)) v.reject("speed", "a speed above 0");
        v("interpolation", interpolation);
        v("tracks", tracks);
        v("rootMotion", rootMotion);
        v("events", events);
    }
};

// A clip's resource path, or a clip written in place.
using ClipSource = std::variant<std::monostate, std::string, ClipFile>;

struct BlendClipFile {
    ClipSource clip;
    float at = kNotGiven;  // the blend parameter's value where this clip plays alone

    template <class Visit> void fields(Visit& v) {
        v("clip", clip);
        if (clip.index() == 0) v.reject("clip", "a clip's path or a clip");
        v("at", at);
        if (std::isnan(at)) v.reject("at", "the value where the clip plays alone");
    }
};

struct BlendFile {
    std::string by;  // a float parameter
    std::vector<BlendClipFile> clips;

    template <class Visit> void fields(Visit& v) {
        v("by", by);
        if (by.empty()) v.reject("by", "the float parameter the blend follows");
        v("clips", clips);
        if (clips.empty()) v.reject("clips", "a list of clips, each {\"clip\": ..., \"at\": value}");
    }
};

// {"type": "Name", ...the behaviour's own fields}
struct BehaviourFile {
    std::string type;
    std::shared_ptr<StateBehaviour> made;

    template <class Visit> void fields(Visit& v) {
        v("type", type);
        const StateBehaviourType* t = findStateBehaviourType(type);
        if (!t) {
            v.reject("type", "a state behaviour type");
            return;
        }
        if (!made) made = t->create();
        t->visitFields(*made, v);
    }
};

struct StateFile {
    std::string name;
    ClipSource clip;
    std::variant<std::monostate, BlendFile> blend;
    float speed = 1;  // multiplies the clip's own
    std::vector<BehaviourFile> behaviours;

    template <class Visit> void fields(Visit& v) {
        v("name", name);
        if (name.empty() || name == "*") v.reject("name", "a state name (not \"*\")");
        v("clip", clip);
        v("blend", blend);
        v("speed", speed);
        if (speed < 0) v.reject("speed", "a speed of 0 or more");
        v("behaviours", behaviours);
    }
};

struct TransitionFile {
    std::string from;  // a state, or "*" for any
    std::string to;
    std::variant<std::monostate, std::string, std::vector<std::string>> when;
    float exitTime = kNotGiven;  // normalized time
    float fade = 0;              // s
    float offset = 0;            // normalized time
    std::variant<std::monostate, bool> toSelf;

    template <class Visit> void fields(Visit& v) {
        v("from", from);
        if (from.empty()) v.reject("from", "a state name, or \"*\" for any");
        v("to", to);
        if (to.empty()) v.reject("to", "a state name");
        v("when", when);
        v("exitTime", exitTime);
        if (exitTime < 0) v.reject("exitTime", "an exit time of 0 or more");
        v("fade", fade);
        if (fade < 0) v.reject("fade", "a fade of 0 s or more");
        v("offset", offset);
        if (offset < 0) v.reject("offset", "an offset of 0 or more");
        v("toSelf", toSelf);
    }
};

// A number: a float with that default; true or false: a bool; "trigger", "float", "bool".
using ParameterFile = std::variant<std::monostate, bool, float, std::string>;

struct ControllerFile {
    std::map<std::string, ParameterFile> parameters;
    std::string entry;  // empty: the first state
    std::vector<StateFile> states;
    std::vector<TransitionFile> transitions;

    template <class Visit> void fields(Visit& v) {
        v("parameters", parameters);
        v("entry", entry);
        v("states", states);
        if (states.empty()) v.reject("states", "a list of at least one state");
        v("transitions", transitions);
    }
};

// A file's text; `ok` is false when it cannot be read.
std::string readText(const std::string& file, bool& ok);

// A clip from its record; problems at `where` (its place in the file) go to `sink`.
std::shared_ptr<AnimationClip> buildClip(const ClipFile& f, const std::string& where, std::string name,
                                         ContentProblems& sink);

// Remembers a clip read from `source` at `where`, for the check of its event names.
void rememberClip(const std::shared_ptr<AnimationClip>& clip, const std::string& source, std::string where);

}  // namespace anim
}  // namespace sb

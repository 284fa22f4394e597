// Reading clips and controllers from their JSON files. Everything here reports bad
// content as one line naming the file and the place, and never throws past its edge.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/anim/clip.h"
#include "engine/anim/controller.h"
#include "engine/core/asset_loaders.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/required_content.h"
#include "engine/core/resources.h"

namespace sb {

namespace {

using Json = nlohmann::json;

// Thrown by the readers below and turned into one error line by parseClip and parseController. It
// does not derive from std::exception, so it needs its own catch clause. An empty where means the
// problem belongs to the file as a whole.
struct LoadError {
    std::string where;
    std::string message;
};

// Being noreturn lets functions such as interpolation() and eventArg() end in fail() without a
// return value.
[[noreturn]] void fail(const std::string& where, std::string message) { throw LoadError{where, std::move(message)}; }

// Places are JSON paths, as in every content error line: "/states/0/clip".
std::string at(const std::string& base, std::string_view key) { return concat(base, "/", key); }
// at("/states", 0) gives "/states/0".
std::string at(const std::string& base, size_t index) { return concat(base, "/", index); }
// For names taken from content. They are not escaped: a track for "Hips/Spine" shows as
// "/tracks/Hips/Spine".
std::string atName(const std::string& base, std::string_view name) { return concat(base, "/", name); }

// Declared early because ControllerReader records inline clips, while the list they go into is
// defined further down.
void remember(const std::shared_ptr<AnimationClip>& clip, const std::string& source, std::string where);

// The value found, as content error lines show it.
std::string describe(const Json& j) {
    // A dump of more than 40 bytes is cut to 37 plus "...", so the result is at most 40 long.
    std::string s = j.dump();
    return s.size() > 40 ? s.substr(0, 37) + "..." : s;
}

void expectObject(const Json& j, const std::string& where) {
    if (!j.is_object()) fail(where, concat("expected an object, got ", describe(j)));
}

// Refusing unknown keys turns a misspelt optional key into an error; otherwise its default would
// apply without a word. It also checks that the value is an object, so callers may use contains()
// and [] right after it.
void onlyKeys(const Json& j, const std::string& where, std::initializer_list<std::string_view> keys) {
    expectObject(j, where);
    for (const auto& [key, value] : j.items()) {
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
        std::string known;
        for (auto k : keys) known += concat(known.empty() ? "" : ", ", k);
        fail(at(where, key), concat("unknown key (known: ", known, ")"));
    }
}

float number(const Json& j, const std::string& where) {
    if (!j.is_number()) fail(where, concat("expected a number, got ", describe(j)));
    // Checked after the conversion to float: 1e300 is a valid JSON number and fits a double, but
    // not a float.
    if (!std::isfinite(j.get<float>())) fail(where, concat("expected a number within the float range, got ", j.dump()));
    return j.get<float>();
}

// The library would wrap a whole number beyond int's range.
int wholeNumber(const Json& j, const std::string& where) {
    // The library keeps non-negative whole numbers as unsigned, so those are compared as uint64_t
    // first; reading a huge one as int64_t could wrap. 3000000000 is refused for its size, and 2.0
    // because it is stored as a floating-point number.
    bool fits = j.is_number_unsigned() ? j.get<uint64_t>() <= uint64_t(INT32_MAX)
                                       : j.is_number_integer() && j.get<int64_t>() >= INT32_MIN && j.get<int64_t>() <= INT32_MAX;
    if (!fits) fail(where, concat("expected a whole number in the int range, got ", j.dump()));
    return j.get<int>();
}

bool boolean(const Json& j, const std::string& where) {
    if (!j.is_boolean()) fail(where, concat("expected true or false, got ", describe(j)));
    return j.get<bool>();
}

std::string text(const Json& j, const std::string& where) {
    if (!j.is_string()) fail(where, concat("expected a text, got ", describe(j)));
    return j.get<std::string>();
}

// Parses the whole text or throws LoadError with an empty place. Library errors are reworded here,
// so the callers see one kind of failure for bad syntax.
Json parseText(std::string_view textIn) {
    // A key given twice would silently lose the first (a copied track, say): refuse it.
    std::vector<std::set<std::string>> open;
    // The stack holds one set of keys per object still open, so a repeat is noticed within one
    // object while nested and sibling objects may use the same keys. The LoadError thrown here
    // passes through the catch clauses below, which take only the library's own types.
    auto noDuplicates = [&open](int, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::object_start) open.emplace_back();
        if (event == Json::parse_event_t::object_end && !open.empty()) open.pop_back();
        if (event == Json::parse_event_t::key && !open.empty() && !open.back().insert(parsed.get<std::string>()).second)
            throw LoadError{"", concat("the key \"", parsed.get<std::string>(), "\" appears twice in one object")};
        return true;
    };
    try {
        return Json::parse(textIn.begin(), textIn.end(), noDuplicates, true, true);
    } catch (const Json::parse_error& e) {
        // Line and column of the offending byte make hand-edited files quick to fix.
        size_t line = 1, column = 1;
        for (size_t i = 0; i + 1 < e.byte && i < textIn.size(); ++i) {
            if (textIn[i] == '\n') { ++line; column = 1; } else { ++column; }
        }
        std::string what = e.what();
        // Drops the library's own prefix, which carries an error id and a position already given
        // here.
        if (auto p = what.find("syntax error"); p != std::string::npos) what = what.substr(p);
        throw LoadError{"", concat("malformed JSON at line ", line, ", column ", column, ": ", what)};
    } catch (const Json::exception& e) {
        // A number too large for a double; the library gives no position for it.
        std::string what = e.what();
        if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
        throw LoadError{"", what};
    }
}

// Reads in binary so the bytes, and thus the error positions, match the file on disk. When the
// file cannot be opened, out is left as it was.
bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// ---- clips

Interpolation interpolation(const Json& j, const std::string& where) {
    std::string s = text(j, where);
    if (s == "linear") return Interpolation::Linear;
    if (s == "smooth") return Interpolation::Smooth;
    if (s == "step") return Interpolation::Step;
    fail(where, concat("unknown interpolation \"", s, "\" (linear, smooth, step)"));
}

// [[time, x, y, z], ...] in time order.
template <class Key, class Make>
std::vector<Key> readKeys(const Json& j, const std::string& where, Make make) {
    // Shared by position, scale, rotation and root motion keys. Each key is checked in full, then
    // make turns its three numbers into the stored value: unchanged for vectors, from Euler angles
    // for rotations. An empty list is accepted and gives no keys.
    if (!j.is_array()) fail(where, concat("expected a list of [time, x, y, z] keys, got ", describe(j)));
    std::vector<Key> keys;
    for (size_t i = 0; i < j.size(); ++i) {
        std::string place = at(where, i);
        const Json& k = j[i];
        if (!k.is_array() || k.size() != 4) fail(place, "expected a key [time, x, y, z]");
        float v[4];
        for (size_t c = 0; c < 4; ++c) v[c] = number(k[c], at(place, c));
        if (v[0] < 0) fail(place, concat("key at ", v[0], " s lies before the clip's start"));
        // Equal times pass, so a value can jump at one moment: 0.5 after 0.5 is accepted, 0.4
        // after 0.5 is not.
        if (!keys.empty() && v[0] < keys.back().time)
            fail(place, concat("key at ", v[0], " s comes after one at ", keys.back().time, " s: keys go in time order"));
        keys.push_back(Key{v[0], make(Vec3{v[1], v[2], v[3]})});
    }
    return keys;
}

std::vector<Vec3Key> readVec3Keys(const Json& j, const std::string& where) {
    return readKeys<Vec3Key>(j, where, [](Vec3 v) { return v; });
}

// How the number is written decides the type: 3 becomes an int argument, 3.0 a float one. True,
// false, null, lists and objects are refused.
MessageArg eventArg(const Json& j, const std::string& where) {
    if (j.is_string()) return MessageArg(j.get<std::string>());
    if (j.is_number_integer()) return MessageArg(wholeNumber(j, where));
    if (j.is_number_float()) return MessageArg(number(j, where));
    fail(where, concat("expected a text, a whole number or a number, got ", describe(j)));
}

// Reads a clip from its own file, where the place is empty, or from inside a controller, where the
// place leads to the clip's entry. Along the way it tracks the latest key or event time, which the
// length at the end is checked against or taken from.
std::shared_ptr<AnimationClip> readClip(const Json& j, const std::string& where, const std::string& name) {
    onlyKeys(j, where, {"length", "loop", "speed", "interpolation", "tracks", "rootMotion", "events"});
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    if (j.contains("loop")) clip->loop = boolean(j["loop"], at(where, "loop"));
    if (j.contains("speed")) {
        clip->speed = number(j["speed"], at(where, "speed"));
        if (clip->speed <= 0) fail(at(where, "speed"), "speed must be above 0");
    }
    // Read before the tracks, since a track without its own interpolation takes this one.
    Interpolation defaultMode = Interpolation::Linear;
    if (j.contains("interpolation")) defaultMode = interpolation(j["interpolation"], at(where, "interpolation"));

    float last = 0;
    // Looking at the last key is enough because readKeys has already refused keys out of time
    // order.
    auto lastOf = [&](const auto& keys) { if (!keys.empty()) last = std::max(last, keys.back().time); };
    if (j.contains("tracks")) {
        std::string tw = at(where, "tracks");
        expectObject(j["tracks"], tw);
        // The library keeps object keys sorted, so tracks end up in order of their path and not in
        // the order of the file.
        for (const auto& [path, t] : j["tracks"].items()) {
            std::string place = atName(tw, path);
            onlyKeys(t, place, {"position", "rotation", "scale", "interpolation"});
            NodeTrack track;
            track.path = path;
            track.interpolation = t.contains("interpolation") ? interpolation(t["interpolation"], at(place, "interpolation"))
                                                              : defaultMode;
            if (t.contains("position")) track.position = readVec3Keys(t["position"], at(place, "position"));
            if (t.contains("rotation"))
                track.rotation = readKeys<QuatKey>(t["rotation"], at(place, "rotation"), [](Vec3 e) { return Quat::euler(e); });
            if (t.contains("scale")) track.scale = readVec3Keys(t["scale"], at(place, "scale"));
            // An empty path stands for the animated object itself. It may still have rotation and
            // scale tracks; its position comes from rootMotion.
            if (path.empty() && !track.position.empty())
                fail(at(place, "position"), "the animated object itself moves by rootMotion, not by a position track");
            lastOf(track.position);
            lastOf(track.rotation);
            lastOf(track.scale);
            clip->tracks.push_back(std::move(track));
        }
    }
    if (j.contains("rootMotion")) {
        clip->rootMotion = readVec3Keys(j["rootMotion"], at(where, "rootMotion"));
        lastOf(clip->rootMotion);
    }
    if (j.contains("events")) {
        std::string ew = at(where, "events");
        if (!j["events"].is_array()) fail(ew, concat("expected a list of events, got ", describe(j["events"])));
        // Events keep the order of the file; unlike keys, they are not required to be in time
        // order. That is why the latest time is taken with max for each one.
        for (size_t i = 0; i < j["events"].size(); ++i) {
            const Json& e = j["events"][i];
            std::string place = at(ew, i);
            onlyKeys(e, place, {"time", "call", "arg"});
            if (!e.contains("time")) fail(place, "an event needs a \"time\"");
            if (!e.contains("call")) fail(place, "an event needs a \"call\": the operation it runs");
            AnimationEvent ev;
            ev.time = number(e["time"], at(place, "time"));
            if (ev.time < 0) fail(at(place, "time"), "an event cannot come before the clip's start");
            ev.function = text(e["call"], at(place, "call"));
            if (ev.function.empty()) fail(at(place, "call"), "empty operation name");
            if (e.contains("arg")) ev.arg = eventArg(e["arg"], at(place, "arg"));
            last = std::max(last, ev.time);
            clip->events.push_back(std::move(ev));
        }
    }
    // Has to come after tracks, root motion and events, since it needs the latest time of them
    // all.
    if (j.contains("length")) {
        clip->length = number(j["length"], at(where, "length"));
        if (clip->length < 0) fail(at(where, "length"), "a length cannot be negative");
        // The small tolerance allows for rounding in written times: with a length of 1, a key at
        // 1.000005 passes and one at 1.001 does not.
        if (last > clip->length + 1e-5f)
            fail(at(where, "length"), concat("a key or event at ", last, " s lies past the length of ", clip->length, " s"));
    } else {
        // Without a stated length the clip ends at its last key or event. A clip with neither gets
        // length 0.
        clip->length = last;
    }
    return clip;
}

// Clips named by path come from the resource folder, so each file is read (and its
// problems reported) once, and every controller naming it shares it. Null when the
// file is there but broken: its own error line says why.
std::shared_ptr<AnimationClip> clipByPath(const std::string& resourcePath, const std::string& where) {
    // The suffix may be given or left out; it is cut so that both spellings load the same
    // resource. The file found must still end in it, so a path that leads to another kind of asset
    // is refused.
    const std::string suffix = ".clip.json";
    std::string path = resourcePath;
    if (path.ends_with(suffix)) path.resize(path.size() - suffix.size());
    std::string file = Resources::fileFor(path);
    if (file.empty() || !file.ends_with(suffix)) fail(where, concat("no clip \"", resourcePath, "\" in ", contentDir()));
    return Resources::load<AnimationClip>(path);
}

// ---- controllers

// Fields of state behaviours, read from the behaviour's entry. Behaviours carry small
// settings only, so references, records and lists are refused.
class BehaviourFieldReader final : public FieldVisitor {
public:
    // Keeps a reference to the JSON entry, which must therefore outlive the reader. The place is
    // copied.
    BehaviourFieldReader(const Json& j, std::string where) : j_(j), where_(std::move(where)) {}

    // To be called after the fields were visited: a key that no field took is an error. "type" is
    // left out because readState has already used it.
    void finish() const {
        for (const auto& [key, value] : j_.items())
            if (key != "type" && !seen_.count(key)) fail(at(where_, key), "the behaviour has no such field");
    }

    // As in the other overloads, a missing key leaves the field as the behaviour's constructor set
    // it.
    void value(const char* name, bool& v) override { if (auto* j = take(name)) v = boolean(*j, at(where_, name)); }
    void value(const char* name, int& v) override {
        if (auto* j = take(name)) {
            v = wholeNumber(*j, at(where_, name));
        }
    }
    void value(const char* name, float& v) override { if (auto* j = take(name)) v = number(*j, at(where_, name)); }
    void value(const char* name, std::string& v) override { if (auto* j = take(name)) v = text(*j, at(where_, name)); }
    void value(const char* name, Vec2& v) override {
        if (auto* j = take(name)) { auto n = numbers(*j, name, 2); v = {n[0], n[1]}; }
    }
    void value(const char* name, Vec3& v) override {
        if (auto* j = take(name)) { auto n = numbers(*j, name, 3); v = {n[0], n[1], n[2]}; }
    }
    void value(const char* name, Color& v) override {
        if (auto* j = take(name)) {
            // Three numbers give an opaque colour with alpha 1. Any other size is checked against
            // four, so the error for a wrong list asks for 4 numbers.
            auto n = numbers(*j, name, j->is_array() && j->size() == 3 ? 3 : 4);
            v = {n[0], n[1], n[2], n.size() > 3 ? n[3] : 1.0f};
        }
    }
    void value(const char* name, Quat& v) override {
        // Rotations are written as three Euler angles, not as the four parts of a quaternion.
        if (auto* j = take(name)) { auto n = numbers(*j, name, 3); v = Quat::euler(n[0], n[1], n[2]); }
    }
    void enumValue(const char* name, int& v, std::span<const EnumEntry> names) override {
        if (auto* j = take(name)) {
            std::string s = text(*j, at(where_, name));
            // The name must match exactly; the matching entry's number is what gets stored.
            for (const auto& e : names)
                if (s == e.name) { v = e.value; return; }
            fail(at(where_, name), concat("unknown value \"", s, "\""));
        }
    }
    // The unsupported kinds fail only when the content names the field. A behaviour that has such
    // a field can still be used, and the field keeps its default.
    void reference(const char* name, RefBase&, const RefKind&) override { refuse(name); }
    void asset(const char* name, AssetRefBase&, const AssetKind&) override { refuse(name); }
    bool beginRecord(const char* name) override { refuse(name); return false; }
    void endRecord() override {}
    void sharedRecord(const char* name, std::shared_ptr<void>&, const SharedRecordOps&) override { refuse(name); }
    bool beginList(const char* name, size_t&, bool) override { refuse(name); return false; }
    void endList() override {}
    bool beginMap(const char* name, std::vector<std::string>&) override { refuse(name); return false; }
    void endMap() override {}

private:
    const Json* take(const char* name) {
        // The contains test must come first: the JSON is const here, and [] on a const object
        // needs the key to exist.
        if (!name || !j_.contains(name)) return nullptr;
        // Marked as seen before the value is checked; finish() relies on this set to find the keys
        // nobody asked for.
        seen_.insert(name);
        return &j_[name];
    }
    void refuse(const char* name) {
        if (name && j_.contains(name)) fail(at(where_, name), "state behaviours take plain values only here");
    }
    std::vector<float> numbers(const Json& j, const char* name, size_t n) {
        std::string place = at(where_, name);
        if (!j.is_array() || j.size() != n) fail(place, concat("expected a list of ", n, " numbers"));
        std::vector<float> out;
        for (size_t i = 0; i < n; ++i) out.push_back(number(j[i], at(place, i)));
        return out;
    }

    const Json& j_;
    std::string where_;
    std::set<std::string> seen_;
};

// Cuts spaces and tabs at both ends; a text of nothing else gives an empty string.
std::string trim(std::string_view s) {
    size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
    return b == std::string_view::npos ? std::string() : std::string(s.substr(b, e - b + 1));
}

// Fills one controller from its JSON. Names in the content become indices into the controller's
// lists, so what is referred to must be read before what refers to it: parameters, then state
// names, then state bodies, then entry and transitions.
class ControllerReader {
public:
    ControllerReader(AnimatorController& c, const std::string& source) : c_(c), source_(source) {}

    void read(const Json& j) {
        onlyKeys(j, "", {"parameters", "entry", "states", "transitions"});
        // First, because blends and conditions look parameters up by name while they are read.
        if (j.contains("parameters")) readParameters(j["parameters"]);
        if (!j.contains("states")) fail("/states", "a controller needs at least one state");
        const Json& states = j["states"];
        if (!states.is_array() || states.empty()) fail("/states", "expected a list of at least one state");
        // Names first, so transitions and entry may name states in any order.
        for (size_t i = 0; i < states.size(); ++i) {
            std::string place = at("/states", i);
            expectObject(states[i], place);
            if (!states[i].contains("name")) fail(place, "a state needs a \"name\"");
            std::string name = text(states[i]["name"], at(place, "name"));
            // "*" is taken: in a transition's "from" it means any state.
            if (name.empty() || name == "*") fail(at(place, "name"), concat("\"", name, "\" cannot name a state"));
            if (c_.findState(name) >= 0) fail(at(place, "name"), concat("a second state named \"", name, "\""));
            c_.states.push_back(AnimatorState{});
            c_.states.back().name = name;
        }
        // The list of states no longer grows at this point, so the reference handed to readState
        // stays valid while it fills the state in.
        for (size_t i = 0; i < states.size(); ++i) readState(states[i], at("/states", i), c_.states[i]);
        if (j.contains("entry")) c_.entryState = stateIndex(j["entry"], "/entry");
        if (j.contains("transitions")) {
            const Json& ts = j["transitions"];
            if (!ts.is_array()) fail("/transitions", concat("expected a list of transitions, got ", describe(ts)));
            for (size_t i = 0; i < ts.size(); ++i) readTransition(ts[i], at("/transitions", i));
        }
    }

private:
    void readParameters(const Json& j) {
        expectObject(j, "/parameters");
        // The kind follows from the JSON value: true gives a bool that starts as true, 1 or 0.5 a
        // float with that start value. The words "float", "bool" and "trigger" name the kind and
        // leave the start value at its default.
        for (const auto& [name, v] : j.items()) {
            std::string place = atName("/parameters", name);
            AnimatorParameter p;
            p.name = name;
            if (v.is_boolean()) {
                p.kind = ParameterKind::Bool;
                // Bools share the float field for their default, as 1 or 0.
                p.defaultValue = v.get<bool>() ? 1.0f : 0.0f;
            } else if (v.is_number()) {
                p.kind = ParameterKind::Float;
                p.defaultValue = number(v, place);
            } else if (v.is_string() && v == "trigger") {
                p.kind = ParameterKind::Trigger;
            } else if (v.is_string() && v == "float") {
                p.kind = ParameterKind::Float;
            } else if (v.is_string() && v == "bool") {
                p.kind = ParameterKind::Bool;
            } else {
                fail(place, "a parameter is a number (float), true or false (bool), or \"trigger\"");
            }
            c_.parameters.push_back(std::move(p));
        }
    }

    int stateIndex(const Json& j, const std::string& where) {
        std::string name = text(j, where);
        int i = c_.findState(name);
        if (i < 0) fail(where, concat("no state \"", name, "\""));
        return i;
    }

    // Returns the clip's index in the controller's list, or -1 when its file exists but could not
    // be loaded. That case does not throw, so the rest of the controller is still read.
    int addClip(const Json& j, const std::string& where) {
        std::shared_ptr<AnimationClip> clip;
        if (j.is_string()) {
            clip = clipByPath(j.get<std::string>(), where);
            if (!clip) return -1;
        } else if (j.is_object()) {
            // An inline clip has no file of its own, so its name is made from the controller's
            // source and its place, as in "hero.controller.json /states/0/clip".
            clip = readClip(j, where, concat(source_, " ", where));
            remember(clip, source_, where);
        } else {
            fail(where, concat("expected a clip's path or a clip, got ", describe(j)));
        }
        // Compares pointers: a clip file named by several states is shared through the resource
        // cache and gets one entry, while each inline clip is a new object and gets its own.
        for (size_t i = 0; i < c_.clips.size(); ++i)
            if (c_.clips[i] == clip) return int(i);
        c_.clips.push_back(clip);
        return int(c_.clips.size() - 1);
    }

    // A state may have neither clip nor blend; only having both is refused.
    void readState(const Json& j, const std::string& where, AnimatorState& s) {
        onlyKeys(j, where, {"name", "clip", "blend", "speed", "behaviours"});
        if (j.contains("clip") && j.contains("blend")) fail(where, "a state plays a \"clip\" or a \"blend\", not both");
        if (j.contains("clip")) s.clip = addClip(j["clip"], at(where, "clip"));
        if (j.contains("blend")) readBlend(j["blend"], at(where, "blend"), s);
        if (j.contains("speed")) {
            s.speed = number(j["speed"], at(where, "speed"));
            // Zero is allowed here, unlike a clip's own speed, which must be above 0.
            if (s.speed < 0) fail(at(where, "speed"), "a state's speed cannot be negative");
        }
        if (j.contains("behaviours")) {
            std::string bw = at(where, "behaviours");
            const Json& bs = j["behaviours"];
            if (!bs.is_array()) fail(bw, concat("expected a list of behaviours, got ", describe(bs)));
            for (size_t i = 0; i < bs.size(); ++i) {
                std::string place = at(bw, i);
                expectObject(bs[i], place);
                if (!bs[i].contains("type")) fail(place, "a behaviour needs a \"type\"");
                std::string type = text(bs[i]["type"], at(place, "type"));
                // The type must have been registered through addStateBehaviourType before the
                // controller is read, or the whole controller is refused.
                const StateBehaviourType* t = findStateBehaviourType(type);
                if (!t) fail(at(place, "type"), concat("no state behaviour type \"", type, "\""));
                auto b = t->create();
                BehaviourFieldReader reader(bs[i], place);
                t->visitFields(*b, reader);
                // Must follow visitFields, which is what marks the keys as used.
                reader.finish();
                s.behaviours.push_back(std::move(b));
            }
        }
    }

    void readBlend(const Json& j, const std::string& where, AnimatorState& s) {
        onlyKeys(j, where, {"by", "clips"});
        if (!j.contains("by")) fail(where, "a blend needs \"by\": the float parameter it follows");
        std::string param = text(j["by"], at(where, "by"));
        // Resolved to an index at once; this works because read() handles the parameters before
        // the states.
        s.blendParameter = c_.findParameter(param);
        if (s.blendParameter < 0) fail(at(where, "by"), concat("no parameter \"", param, "\""));
        if (c_.parameters[size_t(s.blendParameter)].kind != ParameterKind::Float)
            fail(at(where, "by"), concat("\"", param, "\" is not a float parameter"));
        if (!j.contains("clips") || !j["clips"].is_array() || j["clips"].empty())
            fail(at(where, "clips"), "a blend needs a list of clips, each {\"clip\": ..., \"at\": value}");
        const Json& cs = j["clips"];
        for (size_t i = 0; i < cs.size(); ++i) {
            std::string place = at(at(where, "clips"), i);
            onlyKeys(cs[i], place, {"clip", "at"});
            if (!cs[i].contains("clip") || !cs[i].contains("at")) fail(place, "expected {\"clip\": ..., \"at\": value}");
            BlendMotion m;
            m.threshold = number(cs[i]["at"], at(place, "at"));
            // Thresholds must rise strictly, so after a clip at 1 another at 1 is refused. The
            // comparison is with the last clip kept, since one with a broken file is not added.
            if (!s.blend.empty() && m.threshold <= s.blend.back().threshold)
                fail(at(place, "at"), "blend clips go in increasing \"at\" order");
            m.clip = addClip(cs[i]["clip"], at(place, "clip"));
            if (m.clip >= 0) s.blend.push_back(m);  // a broken clip file has its own error line
        }
    }

    // Turns one text into a condition: "isGrounded" holds when a bool is true or a trigger is set,
    // "!isGrounded" when a bool is false, and "MovementSpeed > 0.1" compares a float. The
    // parameter's kind decides which forms are accepted.
    AnimatorCondition condition(const std::string& raw, const std::string& where) {
        std::string s = trim(raw);
        AnimatorCondition c;
        // Does two things: stores the parameter's index in the condition and returns its kind for
        // the caller to check.
        auto param = [&](const std::string& name) {
            int i = c_.findParameter(name);
            if (i < 0) fail(where, concat("no parameter \"", name, "\""));
            c.parameter = i;
            return c_.parameters[size_t(i)].kind;
        };
        if (!s.empty() && s[0] == '!') {
            std::string name = trim(s.substr(1));
            if (param(name) != ParameterKind::Bool) fail(where, concat("\"!", name, "\" needs a bool parameter"));
            c.kind = ConditionKind::False;
            return c;
        }
        // Just the single characters < and > are operators. In "Speed >= 1" the right side becomes
        // "= 1", which is not a number, so the condition is refused.
        size_t op = s.find_first_of("<>");
        if (op != std::string::npos) {
            std::string name = trim(s.substr(0, op));
            std::string rhs = trim(s.substr(op + 1));
            if (param(name) != ParameterKind::Float)
                fail(where, concat("\"", name, "\" is not a float: only floats compare with < and >"));
            const char* b = rhs.data();
            const char* e = b + rhs.size();
            // from_chars does not depend on the locale, so the decimal point is always a dot. The
            // test on r.ptr refuses text left over after the number, as in "0.1s".
            auto r = std::from_chars(b, e, c.threshold);
            if (rhs.empty() || r.ec != std::errc() || r.ptr != e)
                fail(where, concat("expected a number after \"", s[op], "\" in \"", s, "\""));
            c.kind = s[op] == '>' ? ConditionKind::Greater : ConditionKind::Less;
            return c;
        }
        // With no operator the kind picks the meaning. A float has no truth value of its own, so
        // it ends in an error that shows how to compare it.
        switch (param(s)) {
            case ParameterKind::Bool: c.kind = ConditionKind::True; break;
            case ParameterKind::Trigger: c.kind = ConditionKind::TriggerSet; break;
            case ParameterKind::Float:
                fail(where, concat("\"", s, "\" is a float: compare it, as in \"", s, " > 0.1\""));
        }
        return c;
    }

    void readTransition(const Json& j, const std::string& where) {
        onlyKeys(j, where, {"from", "to", "when", "exitTime", "fade", "offset", "toSelf"});
        if (!j.contains("from") || !j.contains("to")) fail(where, "a transition needs \"from\" and \"to\"");
        AnimatorTransition t;
        // -1 stands for any state and is tested for below; stateIndex never returns it, as it
        // fails on unknown names.
        t.from = j["from"] == "*" ? -1 : stateIndex(j["from"], at(where, "from"));
        t.to = stateIndex(j["to"], at(where, "to"));
        if (j.contains("when")) {
            const Json& w = j["when"];
            std::string ww = at(where, "when");
            if (w.is_string()) {
                t.conditions.push_back(condition(w.get<std::string>(), ww));
            } else if (w.is_array()) {
                // Each entry of a list becomes its own condition, and errors name the entry, as in
                // "/transitions/2/when/1".
                for (size_t i = 0; i < w.size(); ++i) t.conditions.push_back(condition(text(w[i], at(ww, i)), at(ww, i)));
            } else {
                fail(ww, "expected a condition or a list of them, as in [\"isGrounded\", \"MovementSpeed > 0.1\"]");
            }
        }
        if (j.contains("exitTime")) {
            // A flag of its own, so that an exit time of 0 can be told from none given.
            t.hasExitTime = true;
            t.exitTime = number(j["exitTime"], at(where, "exitTime"));
            if (t.exitTime < 0) fail(at(where, "exitTime"), "an exit time cannot be negative");
        }
        if (j.contains("fade")) {
            t.duration = number(j["fade"], at(where, "fade"));
            if (t.duration < 0) fail(at(where, "fade"), "a fade cannot be negative");
        }
        if (j.contains("offset")) {
            t.offset = number(j["offset"], at(where, "offset"));
            if (t.offset < 0) fail(at(where, "offset"), "an offset cannot be negative");
        }
        if (j.contains("toSelf")) {
            // A transition from a named state to itself can simply be written with both names, so
            // the key is accepted just for "*".
            if (t.from >= 0) fail(at(where, "toSelf"), "\"toSelf\" applies to transitions from \"*\" only");
            t.canTransitionToSelf = boolean(j["toSelf"], at(where, "toSelf"));
        }
        // An empty "when" list counts as no condition, so it needs an exit time too.
        if (t.conditions.empty() && !t.hasExitTime)
            fail(where, "a transition needs a condition (\"when\") or an \"exitTime\"");
        // States refer to transitions by index, because pointers into the list would break when it
        // grows.
        int index = int(c_.transitions.size());
        c_.transitions.push_back(std::move(t));
        // t has been moved from, so the source state is read from the stored copy.
        const AnimatorTransition& added = c_.transitions.back();
        if (added.from < 0) c_.anyStateTransitions.push_back(index);
        else c_.states[size_t(added.from)].transitions.push_back(index);
    }

    // Both members are references, so a reader is meant to live only within one parseController
    // call, where their targets outlast it.
    AnimatorController& c_;
    const std::string& source_;
};

// Gives "file: /states/0/clip: message", or "file: message" when there is no place.
std::string placeLine(const std::string& source, const LoadError& e) {
    return e.where.empty() ? concat(source, ": ", e.message) : concat(source, ": ", e.where, ": ", e.message);
}

// Every clip read, with where its events sit in content, so that the content check can
// ask whether some component answers each event's name.
struct ReadClip {
    // Weak, so this list does not keep clips alive after their last user has dropped them.
    std::weak_ptr<AnimationClip> clip;
    std::string source;
    std::string where;  // the clip's place in its file; empty for a clip file
};

std::vector<ReadClip>& readClips() {
    static std::vector<ReadClip> clips;
    return clips;
}

void remember(const std::shared_ptr<AnimationClip>& clip, const std::string& source, std::string where) {
    auto& clips = readClips();
    // Expired entries are dropped whenever a clip is added, so reloading content does not make the
    // list grow without end.
    std::erase_if(clips, [](const ReadClip& r) { return r.clip.expired(); });
    clips.push_back({clip, source, std::move(where)});
}

// True as soon as one registered component type has a handler under this name, whether or not an
// object in a scene carries that component.
bool answeredByAnyComponent(const std::string& message) {
    for (const ComponentType* t : ComponentRegistry::global().all())
        if (t->handler(message)) return true;
    return false;
}

// Registered during static initialisation and run with the other content checks. It covers the
// clips alive at that time and only logs, one line per unanswered event: the first event of a clip
// file shows as "/events/0/call".
[[maybe_unused]] const bool eventNamesChecked = addContentCheck([] {
    for (const ReadClip& r : readClips()) {
        // The lock keeps the clip alive while its events are looked at; clips already gone are
        // passed over.
        auto clip = r.clip.lock();
        if (!clip) continue;
        for (size_t i = 0; i < clip->events.size(); ++i)
            if (!answeredByAnyComponent(clip->events[i].function))
                logError(r.source, ": ", at(at(at(r.where, "events"), i), "call"), ": expected an operation that a component answers, got \"",
                         clip->events[i].function, "\"");
    }
});

// Created on first use, so types can be registered during static initialisation whatever order the
// source files are initialised in.
std::map<std::string, StateBehaviourType>& behaviourTypes() {
    static std::map<std::string, StateBehaviourType> types;
    return types;
}

}  // namespace

void addStateBehaviourType(StateBehaviourType type) {
    // Copied first, because moving the type into the map would take its name along. Registering a
    // name again replaces the earlier type.
    std::string name = type.name;
    behaviourTypes()[name] = std::move(type);
}

const StateBehaviourType* findStateBehaviourType(std::string_view name) {
    auto& types = behaviourTypes();
    auto it = types.find(std::string(name));
    // Points into the map, whose entries do not move, so adding further types leaves the pointer
    // valid.
    return it == types.end() ? nullptr : &it->second;
}

// On success error is emptied and the clip is returned; on failure the result is null and error
// holds one line. The clip is recorded for the event check only after it was read in full.
std::shared_ptr<AnimationClip> parseClip(std::string_view json, const std::string& source, std::string& error) {
    try {
        Json j = parseText(json);
        auto clip = readClip(j, "", source);
        remember(clip, source, "");
        error.clear();
        return clip;
    } catch (const LoadError& e) {
        error = placeLine(source, e);
    } catch (const std::exception& e) {
        // Catches what the readers did not raise themselves, such as an exception from the JSON
        // library, so nothing leaves this function as a throw.
        error = concat(source, ": ", e.what());
    }
    return nullptr;
}

std::shared_ptr<AnimationClip> loadClipFile(const std::string& filePath, std::string& error) {
    std::string content;
    if (!readFile(filePath, content)) {
        error = concat(filePath, ": cannot be read");
        return nullptr;
    }
    // The path serves as the source in error lines and also becomes the clip's name.
    return parseClip(content, filePath, error);
}

std::shared_ptr<AnimatorController> parseController(std::string_view json, const std::string& source,
                                                    std::string& error) {
    try {
        Json j = parseText(json);
        auto c = std::make_shared<AnimatorController>();
        c->name = source;
        // Inline clips are recorded while the controller is being read. If a later part fails, the
        // controller is destroyed together with them, and their weak entries simply expire.
        ControllerReader(*c, source).read(j);
        error.clear();
        return c;
    } catch (const LoadError& e) {
        error = placeLine(source, e);
    } catch (const std::exception& e) {
        error = concat(source, ": ", e.what());
    }
    return nullptr;
}

std::shared_ptr<AnimatorController> loadControllerFile(const std::string& filePath, std::string& error) {
    std::string content;
    if (!readFile(filePath, content)) {
        error = concat(filePath, ": cannot be read");
        return nullptr;
    }
    return parseController(content, filePath, error);
}

// A linear search for the exact name; -1 when there is none. The reader stores the result as an
// index, so the list must not be reordered afterwards.
int AnimatorController::findParameter(std::string_view parameterName) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameterName) return int(i);
    return -1;
}

// The reader also uses this to refuse a second state of the same name, so in a controller it has
// read each name leads to one state.
int AnimatorController::findState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return int(i);
    return -1;
}

namespace {
// Runs during static initialisation, so Resources can load both kinds of file by their suffix. A
// failure reaches it as null with the line in error.
[[maybe_unused]] const bool clipLoader = [] {
    registerAssetLoader(".clip.json", [](const std::string& file, std::string& error) -> std::shared_ptr<Asset> {
        return loadClipFile(file, error);
    });
    registerAssetLoader(".controller.json", [](const std::string& file, std::string& error) -> std::shared_ptr<Asset> {
        return loadControllerFile(file, error);
    });
    return true;
}();
}  // namespace

}  // namespace sb

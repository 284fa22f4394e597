// Controller files (".controller.json", see content/anim/README.md) read by the
// content reader, and the state behaviour types they name.
#include <charconv>
#include <map>

#include "engine/anim/detail/anim_records.h"
#include "engine/core/asset_loaders.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace sb {

namespace {

// Only spaces and tabs are cut. Text holding nothing else gives an empty string, because then `b`
// is npos. For "  speed " `b` is 2 and `e` is 6, so 5 characters are kept.
std::string trim(std::string_view s) {
    size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
    return b == std::string_view::npos ? std::string() : std::string(s.substr(b, e - b + 1));
}

// The map is built on the first call, so types can be added while other files' statics are still
// being initialized, in whatever order that happens.
std::map<std::string, StateBehaviourType>& behaviourTypes() {
    static std::map<std::string, StateBehaviourType> types;
    return types;
}

// Turns a parsed record into the controller it is given. Problems go to the sink and the work
// carries on, so one load can report several mistakes. It keeps references, so the controller, the
// source name and the sink must outlive it.
class ControllerBuilder {
public:
    ControllerBuilder(AnimatorController& c, const std::string& source, ContentProblems& sink)
        : c_(c), source_(source), sink_(sink) {}

    // The order of the steps matters: blends and conditions look parameters up by name, and the
    // entry and the transitions look up states.
    void build(const anim::ControllerFile& f) {
        // The record keeps parameters in a std::map, so their indices follow the order of the
        // names, not the order in the file.
        for (const auto& [name, value] : f.parameters) parameter(name, value);
        // Names first, so transitions and the entry may name states in any order.
        for (size_t i = 0; i < f.states.size(); ++i) {
            if (c_.findState(f.states[i].name) >= 0)
                sink_.add(concat("/states/", i, "/name"), concat("a second state named \"", f.states[i].name, "\""));
            // A state with a repeated name is added all the same, so that index `i` means the same
            // state in the record and in the controller when the loop below pairs them up.
            c_.states.push_back(AnimatorState{});
            c_.states.back().name = f.states[i].name;
        }
        for (size_t i = 0; i < f.states.size(); ++i) state(f.states[i], concat("/states/", i), c_.states[i]);
        // An unknown entry gives -1, which is raised to 0 to stay a usable index; the problem
        // already noted makes parseController drop the controller.
        if (!f.entry.empty()) c_.entryState = std::max(0, stateIndex(f.entry, "/entry"));
        for (size_t i = 0; i < f.transitions.size(); ++i) transition(f.transitions[i], concat("/transitions/", i));
    }

private:
    void parameter(const std::string& name, const anim::ParameterFile& value) {
        AnimatorParameter p;
        p.name = name;
        if (auto* b = std::get_if<bool>(&value)) {
            p.kind = ParameterKind::Bool;
            p.defaultValue = *b ? 1.0f : 0.0f;
        } else if (auto* x = std::get_if<float>(&value)) {
            p.kind = ParameterKind::Float;
            p.defaultValue = *x;
        } else if (auto* s = std::get_if<std::string>(&value); s && (*s == "trigger" || *s == "float" || *s == "bool")) {
            // The three words declare a kind without a value, so the default stays as
            // AnimatorParameter sets it.
            p.kind = *s == "trigger" ? ParameterKind::Trigger : *s == "bool" ? ParameterKind::Bool : ParameterKind::Float;
        } else {
            // `s` is still in scope here: set, it is a string that is none of the three words;
            // null, the value was not given, since bool and float were handled above.
            std::string got = s ? "\"" + *s + "\"" : "null";
            sink_.add("/parameters/" + name,
                        "expected a number (float), true or false (bool), or \"trigger\", \"float\" or \"bool\", got " + got);
            return;
        }
        c_.parameters.push_back(std::move(p));
    }

    // Returns -1 after reporting an unknown name. A transition's `from` uses -1 for "any state"
    // too, so callers must look at the sink to tell the two apart.
    int stateIndex(const std::string& name, const std::string& where) {
        int i = c_.findState(name);
        if (i < 0) sink_.add(where, concat("no state \"", name, "\""));
        return i;
    }

    // The index of the clip in the controller's list; -1 when there is none to play.
    int addClip(const anim::ClipSource& source, const std::string& where) {
        std::shared_ptr<AnimationClip> clip;
        if (auto* path = std::get_if<std::string>(&source)) {
            clip = clipByPath(*path, where);
        } else if (auto* inPlace = std::get_if<anim::ClipFile>(&source)) {
            clip = anim::buildClip(*inPlace, where, concat(source_, " ", where), sink_);
            if (clip) anim::rememberClip(clip, source_, where);
        }
        if (!clip) return -1;
        // Clips are compared by pointer, not by content, so a clip shared by several states takes
        // one place in the list.
        for (size_t i = 0; i < c_.clips.size(); ++i)
            if (c_.clips[i] == clip) return int(i);
        c_.clips.push_back(clip);
        return int(c_.clips.size() - 1);
    }

    // Clips named by path come from the resource folder, so each file is read (and its
    // problems reported) once, and every controller naming it shares it. Null when the
    // file is there but broken: its own error line says why.
    std::shared_ptr<AnimationClip> clipByPath(const std::string& resourcePath, const std::string& where) {
        const std::string suffix = ".clip.json";
        std::string path = resourcePath;
        // The ending is optional: "hero/run.clip.json" and "hero/run" both look for "hero/run".
        if (path.ends_with(suffix)) path.resize(path.size() - suffix.size());
        std::string file = Resources::fileFor(path);
        // The name may also belong to a file of another kind, which must not be loaded as a clip.
        if (file.empty() || !file.ends_with(suffix)) {
            sink_.add(where, concat("no clip \"", resourcePath, "\" in ", contentDir()));
            return nullptr;
        }
        // A null result adds nothing to the sink, so a broken clip file does not by itself fail
        // the controller: the state is left with clip -1, and a blend leaves that entry out.
        return Resources::load<AnimationClip>(path);
    }

    void state(const anim::StateFile& f, const std::string& where, AnimatorState& s) {
        // Index 0 is the empty alternative, meaning the field was not given. When both are given
        // they are still read below, so that their own problems are reported too.
        if (f.clip.index() != 0 && f.blend.index() != 0)
            sink_.add(where, "a state plays a \"clip\" or a \"blend\", not both");
        if (f.clip.index() != 0) s.clip = addClip(f.clip, where + "/clip");
        if (auto* b = std::get_if<anim::BlendFile>(&f.blend)) blend(*b, where + "/blend", s);
        s.speed = f.speed;
        for (const auto& b : f.behaviours)
            if (b.made) s.behaviours.push_back(b.made);
    }

    // Fills the state's blend list with thresholds that strictly increase. Without a known
    // parameter it stops at once; with one of the wrong kind it goes on, to check the clips as
    // well.
    void blend(const anim::BlendFile& f, const std::string& where, AnimatorState& s) {
        s.blendParameter = c_.findParameter(f.by);
        if (s.blendParameter < 0) {
            sink_.add(where + "/by", concat("no parameter \"", f.by, "\""));
            return;
        }
        if (c_.parameters[size_t(s.blendParameter)].kind != ParameterKind::Float)
            sink_.add(where + "/by", concat("\"", f.by, "\" is not a float parameter"));
        for (size_t i = 0; i < f.clips.size(); ++i) {
            std::string place = concat(where, "/clips/", i);
            BlendMotion m;
            m.threshold = f.clips[i].at;
            // The comparison is with the last clip kept. With "at" values 0, 2, 2, 3 the second 2
            // is reported and skipped, and 3 is then compared with the first 2.
            if (!s.blend.empty() && m.threshold <= s.blend.back().threshold) {
                sink_.add(place + "/at", "blend clips go in increasing \"at\" order");
                continue;
            }
            m.clip = addClip(f.clips[i].clip, place + "/clip");
            if (m.clip >= 0) s.blend.push_back(m);
        }
    }

    // Reads "name", "!name", "name < number" or "name > number". On false a problem has been
    // reported and `c` may be half filled, so the caller must discard it.
    bool condition(const std::string& raw, const std::string& where, AnimatorCondition& c) {
        std::string s = trim(raw);
        auto param = [&](const std::string& name, ParameterKind& kind) {
            int i = c_.findParameter(name);
            if (i < 0) {
                sink_.add(where, concat("no parameter \"", name, "\""));
                return false;
            }
            c.parameter = i;
            kind = c_.parameters[size_t(i)].kind;
            return true;
        };
        ParameterKind kind{};
        if (!s.empty() && s[0] == '!') {
            std::string name = trim(s.substr(1));
            if (!param(name, kind)) return false;
            if (kind != ParameterKind::Bool) {
                sink_.add(where, concat("\"!", name, "\" needs a bool parameter"));
                return false;
            }
            c.kind = ConditionKind::False;
            return true;
        }
        // In "speed > 0.1" `op` is 6, which leaves "speed" and "0.1" after trimming. "speed >= 1"
        // leaves "= 1", which fails as a number below.
        if (size_t op = s.find_first_of("<>"); op != std::string::npos) {
            std::string name = trim(s.substr(0, op));
            std::string rhs = trim(s.substr(op + 1));
            if (!param(name, kind)) return false;
            if (kind != ParameterKind::Float) {
                sink_.add(where, concat("\"", name, "\" is not a float: only floats compare with < and >"));
                return false;
            }
            const char* b = rhs.data();
            const char* e = b + rhs.size();
            // from_chars does not skip leading blanks, hence the trim, and it ignores the locale.
            // It stops quietly at the first character that does not fit, so `r.ptr` must have
            // reached the end: "0.1s" is refused.
            auto r = std::from_chars(b, e, c.threshold);
            if (rhs.empty() || r.ec != std::errc() || r.ptr != e) {
                sink_.add(where, concat("expected a number after \"", s[op], "\" in \"", s, "\""));
                return false;
            }
            c.kind = s[op] == '>' ? ConditionKind::Greater : ConditionKind::Less;
            return true;
        }
        if (!param(s, kind)) return false;
        switch (kind) {
            case ParameterKind::Bool: c.kind = ConditionKind::True; return true;
            case ParameterKind::Trigger: c.kind = ConditionKind::TriggerSet; return true;
            case ParameterKind::Float: break;
        }
        sink_.add(where, concat("\"", s, "\" is a float: compare it, as in \"", s, " > 0.1\""));
        return false;
    }

    void transition(const anim::TransitionFile& f, const std::string& where) {
        // Problems are counted from here, so that an earlier transition's mistakes do not discard
        // this one.
        size_t before = sink_.count();
        AnimatorTransition t;
        t.from = f.from == "*" ? -1 : stateIndex(f.from, where + "/from");
        t.to = stateIndex(f.to, where + "/to");
        auto add = [&](const std::string& raw, const std::string& place) {
            AnimatorCondition c;
            if (condition(raw, place, c)) t.conditions.push_back(c);
        };
        if (auto* one = std::get_if<std::string>(&f.when)) add(*one, where + "/when");
        if (auto* list = std::get_if<std::vector<std::string>>(&f.when))
            for (size_t i = 0; i < list->size(); ++i) add((*list)[i], concat(where, "/when/", i));
        // NaN marks an exit time that was not given. It is stored as 0 with the flag off, so the
        // NaN does not reach the controller.
        t.hasExitTime = !std::isnan(f.exitTime);
        t.exitTime = t.hasExitTime ? f.exitTime : 0;
        t.duration = f.fade;
        t.offset = f.offset;
        if (auto* self = std::get_if<bool>(&f.toSelf)) {
            if (f.from != "*") sink_.add(where + "/toSelf", "\"toSelf\" applies to transitions from \"*\" only");
            t.canTransitionToSelf = *self;
        }
        // Tests the record, not `t.conditions`, so a condition that was written but refused is not
        // reported a second time as missing.
        if (f.when.index() == 0 && !t.hasExitTime)
            sink_.add(where, "a transition needs a condition (\"when\") or an \"exitTime\"");
        // Past this point a `from` of -1 can only mean "*", since an unknown name would have
        // raised the count.
        if (sink_.count() != before) return;
        // The transition is stored once, and the state or the any-state list refers to it by
        // index, which stays valid as the vector grows. Both lists keep the file's order.
        int index = int(c_.transitions.size());
        c_.transitions.push_back(std::move(t));
        const AnimatorTransition& added = c_.transitions.back();
        if (added.from < 0) c_.anyStateTransitions.push_back(index);
        else c_.states[size_t(added.from)].transitions.push_back(index);
    }

    AnimatorController& c_;
    const std::string& source_;
    ContentProblems& sink_;
};

}  // namespace

// Adding a second type under the same name replaces the first.
void addStateBehaviourType(StateBehaviourType type) {
    std::string name = type.name;
    behaviourTypes()[name] = std::move(type);
}

// The pointer stays valid while further types are added, because std::map does not move its
// entries. BehaviourFile relies on null to reject an unknown type.
const StateBehaviourType* findStateBehaviourType(std::string_view name) {
    auto& types = behaviourTypes();
    auto it = types.find(std::string(name));
    return it == types.end() ? nullptr : &it->second;
}

// Gives a controller only when no problem was found. Names are resolved after the record has been
// read successfully, so mistakes in the file's form can hide unknown names until they are
// corrected.
std::shared_ptr<AnimatorController> parseController(std::string_view json, const std::string& source,
                                                    std::string& error) {
    ContentProblems problems(source);
    anim::ControllerFile f;
    std::shared_ptr<AnimatorController> c;
    if (readRecordText(json, problems, [&f](FieldVisitor& v) { f.fields(v); })) {
        c = std::make_shared<AnimatorController>();
        c->name = source;
        ControllerBuilder(*c, source, problems).build(f);
        if (problems.count()) c = nullptr;
    }
    // Set on success as well, so text left from an earlier call does not linger.
    error = problems.text();
    return c;
}

std::shared_ptr<AnimatorController> loadControllerFile(const std::string& filePath, std::string& error) {
    bool ok = false;
    std::string text = anim::readText(filePath, ok);
    if (!ok) {
        error = concat(filePath, ": cannot be read");
        return nullptr;
    }
    return parseController(text, filePath, error);
}

int AnimatorController::findParameter(std::string_view parameterName) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameterName) return int(i);
    return -1;
}

// Returns the first match or -1. The builder calls it while the list is still growing, which is
// how it notices a repeated name.
int AnimatorController::findState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return int(i);
    return -1;
}

namespace {
// Initializing this constant registers the loader; its value is not read.
[[maybe_unused]] const bool controllerLoader = [] {
    registerAssetLoader(".controller.json", [](const std::string& file, std::string& error) -> std::shared_ptr<Asset> {
        return loadControllerFile(file, error);
    });
    return true;
}();
}  // namespace

}  // namespace sb

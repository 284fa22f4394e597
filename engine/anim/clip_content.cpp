// Clip files (".clip.json", see content/anim/README.md) read by the content reader.
#include <algorithm>

#include "engine/anim/detail/anim_records.h"
#include "engine/core/asset_loaders.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/required_content.h"
#include "engine/core/whole_file.h"

namespace sb::anim {

namespace {

// Keys in time order, from the clip's start; `make` turns [x, y, z] into the key's value.
template <class Key, class Make>
std::vector<Key> keys(const KeyList& list, const std::string& where, ContentProblems& sink, Make make) {
    // A rejected key is reported and left out, so the result stays sorted, as the binary search in
    // sampling needs. Each key is compared with the last accepted one: times 0, 2, 1, 1.5 report
    // both 1 and 1.5. Equal times pass.
    std::vector<Key> out;
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& k = list[i];
        // The key's place is written out only for a problem: clips hold thousands of keys.
        if (k[0] < 0) {
            sink.add(concat(where, "/", i), concat("key at ", k[0], " s lies before the clip's start"));
        } else if (!out.empty() && k[0] < out.back().time) {
            sink.add(concat(where, "/", i),
                     concat("key at ", k[0], " s comes after one at ", out.back().time, " s: keys go in time order"));
        } else {
            // An entry is time first, then the three components.
            out.push_back(Key{k[0], make(Vec3{k[1], k[2], k[3]})});
        }
    }
    return out;
}

// An event without an argument holds std::monostate and yields a default MessageArg; any other
// alternative is passed on as it is.
MessageArg eventArg(const EventFile& e) {
    return std::visit(
        [](const auto& a) -> MessageArg {
            if constexpr (std::is_same_v<std::decay_t<decltype(a)>, std::monostate>) return MessageArg();
            else return MessageArg(a);
        },
        e.arg);
}

// Every clip read, with where it sits in content, so that the content check can ask
// whether some component answers each event's name.
struct ReadClip {
    // Weak, so this list does not keep a clip alive after its users have dropped it.
    std::weak_ptr<AnimationClip> clip;
    std::string source;
    std::string where;  // the clip's place in its file; empty for a clip file
};

// A function-local static is built on first use, so the list is ready even if a clip is parsed
// during static initialization.
std::vector<ReadClip>& readClips() {
    static std::vector<ReadClip> clips;
    return clips;
}

bool answeredByAnyComponent(const std::string& message) {
    for (const ComponentType* t : ComponentRegistry::global().all())
        if (t->handler(message)) return true;
    return false;
}

// Only the registration happens at static initialization; the lambda walks the clips still alive
// when the check runs. An unanswered name is logged and the clip stays usable.
[[maybe_unused]] const bool eventNamesChecked = addContentCheck([] {
    for (const ReadClip& r : readClips()) {
        auto clip = r.clip.lock();
        if (!clip) continue;
        for (size_t i = 0; i < clip->events.size(); ++i)
            if (!answeredByAnyComponent(clip->events[i].function))
                logError(r.source, ": ", r.where, "/events/", i, "/call: expected an operation that a component answers, got \"",
                         clip->events[i].function, "\"");
    }
});

}  // namespace

std::string readText(const std::string& file, bool& ok) {
    std::string text;
    ok = readWholeFile(file, text);
    return text;
}

// Carries on after a problem so that one pass reports them all, then returns null if any was
// added. Comparing with the count at entry keeps problems already in the sink from failing this
// clip.
std::shared_ptr<AnimationClip> buildClip(const ClipFile& f, const std::string& where, std::string name,
                                         ContentProblems& sink) {
    size_t before = sink.count();
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    clip->loop = f.loop;
    clip->speed = f.speed;
    float last = 0;
    // Keys are sorted by now, so the back one is the latest of its channel.
    auto lastOf = [&](const auto& ks) { if (!ks.empty()) last = std::max(last, ks.back().time); };
    auto same = [](Vec3 v) { return v; };
    for (const auto& [path, t] : f.tracks) {
        std::string place = concat(where, "/tracks/", path);
        NodeTrack track;
        track.path = path;
        // Alternative 1 holds the track's own interpolation; otherwise the clip-wide one applies.
        track.interpolation = t.interpolation.index() == 1 ? std::get<1>(t.interpolation) : f.interpolation;
        track.position = keys<Vec3Key>(t.position, place + "/position", sink, same);
        track.rotation = keys<QuatKey>(t.rotation, place + "/rotation", sink, [](Vec3 e) { return Quat::euler(e); });
        track.scale = keys<Vec3Key>(t.scale, place + "/scale", sink, same);
        // Tests the list as read, not the accepted keys, so the problem is reported even if every
        // key was rejected.
        if (path.empty() && !t.position.empty())
            sink.add(place + "/position", "the animated object itself moves by rootMotion, not by a position track");
        lastOf(track.position);
        lastOf(track.rotation);
        lastOf(track.scale);
        clip->tracks.push_back(std::move(track));
    }
    clip->rootMotion = keys<Vec3Key>(f.rootMotion, where + "/rootMotion", sink, same);
    lastOf(clip->rootMotion);
    for (const EventFile& e : f.events) {
        clip->events.push_back(AnimationEvent{e.time, e.call, eventArg(e)});
        // Events are not sorted, so the latest time needs a maximum over all of them.
        last = std::max(last, e.time);
    }
    // NaN marks a length to be derived: with the last key at 0.8 s and an event at 1.2 s the clip
    // lasts 1.2 s.
    if (std::isnan(f.length)) {
        clip->length = last;
    } else {
        clip->length = f.length;
        // The small tolerance lets float rounding through: with a length of 1 s, a key at 1.000005
        // passes and one at 1.01 is reported.
        if (last > f.length + 1e-5f)
            sink.add(where + "/length", concat("a key or event at ", last, " s lies past the length of ", f.length, " s"));
    }
    return sink.count() == before ? clip : nullptr;
}

// Drops entries of destroyed clips before adding, so repeated loading does not grow the list
// without bound.
void rememberClip(const std::shared_ptr<AnimationClip>& clip, const std::string& source, std::string where) {
    auto& clips = readClips();
    std::erase_if(clips, [](const ReadClip& r) { return r.clip.expired(); });
    clips.push_back({clip, source, std::move(where)});
}

}  // namespace sb::anim

namespace sb {

std::shared_ptr<AnimationClip> parseClip(std::string_view json, const std::string& source, std::string& error) {
    ContentProblems problems(source);
    anim::ClipFile f;
    std::shared_ptr<AnimationClip> clip;
    // If reading fails, buildClip is skipped and clip stays null; only a clip that was built is
    // remembered for the event name check.
    if (readRecordText(json, problems, [&f](FieldVisitor& v) { f.fields(v); }))
        clip = anim::buildClip(f, "", source, problems);
    error = problems.text();
    if (clip) anim::rememberClip(clip, source, "");
    return clip;
}

std::shared_ptr<AnimationClip> loadClipFile(const std::string& filePath, std::string& error) {
    bool ok = false;
    std::string text = anim::readText(filePath, ok);
    if (!ok) {
        error = concat(filePath, ": cannot be read");
        return nullptr;
    }
    return parseClip(text, filePath, error);
}

namespace {
// Runs at static initialization, tying the file suffix to loadClipFile; the lambda's return type
// converts the clip to the Asset base.
[[maybe_unused]] const bool clipLoader = [] {
    registerAssetLoader(".clip.json", [](const std::string& file, std::string& error) -> std::shared_ptr<Asset> {
        return loadClipFile(file, error);
    });
    return true;
}();
}  // namespace

}  // namespace sb

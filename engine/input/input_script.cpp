/*
 * Reads input scripts from text, plays them into an Input and writes applied events back out as
 * script lines. InputScript::parse builds a time-ordered list of events, which ScriptPlayer::poll
 * hands to Input::apply as they fall due, looking up element positions at that moment.
 * ScriptRecorder goes the other way: it observes an Input and prints each event through
 * formatEvent, in the grammar that parseEvent reads. A change to the wording of an event therefore
 * has to be made in both functions.
 */
#include "engine/input/input_script.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace sb {

namespace {

// Splits on whitespace of any length, which also drops the carriage return that a Windows line
// ending leaves, since load opens the file in binary mode.
std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// The whole word must be a number, so "1.5s" fails. from_chars also reads "inf" and "nan", which
// isfinite turns away.
bool number(const std::string& s, double& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

// Needs the whole word too: "1.5" stops at the dot and fails, as does a value too large for an
// int.
bool integer(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// Joins words from `from` up to but not including `to` with single spaces, so extra spaces inside
// an axis name do not matter.
std::string joinFrom(const std::vector<std::string>& w, size_t from, size_t to) {
    std::string s;
    for (size_t i = from; i < to; ++i) s += (i > from ? " " : "") + w[i];
    return s;
}

// Parses the words after the time; answers an error text or empty.
std::string parseEvent(const std::vector<std::string>& w, TimedEvent& e) {
    using T = DeviceEvent::Type;
    // The caller has checked that there are at least two words, the time and the kind.
    const std::string& kind = w[1];
    // The count n includes the time word, so 'TIME quit' wants 2.
    auto want = [&](size_t n, const char* shape) -> std::string {
        return w.size() == n ? std::string() : "expected '" + std::string(shape) + "'";
    };
    if (kind == "key" || kind == "button") {
        const char* shape = kind == "key" ? "TIME key down|up KEY" : "TIME button down|up BUTTON";
        if (auto err = want(4, shape); !err.empty()) return err;
        if (w[2] != "down" && w[2] != "up") return "expected 'down' or 'up', got '" + w[2] + "'";
        // "button down A" looks up "JoypadA", while the error below quotes the word as the script
        // wrote it.
        std::string name = kind == "button" ? "Joypad" + w[3] : w[3];
        auto k = keyFromName(name);
        // Key::None is refused here because Input::apply would drop it without a word.
        if (!k || *k == Key::None) return "unknown " + kind + " '" + w[3] + "'";
        e.event = w[2] == "down" ? DeviceEvent::keyDown(*k) : DeviceEvent::keyUp(*k);
        return {};
    }
    if (kind == "axis") {
        if (w.size() < 4) return "expected 'TIME axis NAME VALUE'";
        // Axis names contain a space, so the last word is the value and all between it and the
        // kind is the name. "1.20 axis Joypad Left-Right -1" has five words, and words 2 and 3
        // form the name.
        std::string name = joinFrom(w, 2, w.size() - 1);
        double v = 0;
        if (!number(w.back(), v) || v < -1 || v > 1) return "axis value must be a number from -1 to 1, got '" + w.back() + "'";
        if (name == kAxisLeftRight) e.event = DeviceEvent::axisMoved(JoypadAxis::LeftRight, float(v));
        else if (name == kAxisUpDown) e.event = DeviceEvent::axisMoved(JoypadAxis::UpDown, float(v));
        else return "unknown axis '" + name + "'";
        return {};
    }
    if (kind == "pointer") {
        // The word "at" decides the form, not the word count: 'ID X Y' and 'ID at PATH' both make
        // six words.
        bool atElement = w.size() >= 5 && w[4] == "at";
        if (atElement) {
            if (w.size() != 6 && w.size() != 8) return "expected 'TIME pointer down|move|up ID at PATH [DX DY]'";
        } else if (auto err = want(6, "TIME pointer down|move|up ID X Y"); !err.empty()) {
            return err;
        }
        T t;
        if (w[2] == "down") t = T::PointerDown;
        else if (w[2] == "move") t = T::PointerMove;
        else if (w[2] == "up") t = T::PointerUp;
        else return "expected 'down', 'move' or 'up', got '" + w[2] + "'";
        int id = 0;
        double x = 0, y = 0;
        if (!integer(w[3], id) || id < 0) return "pointer id must be a whole number >= 0, got '" + w[3] + "'";
        if (atElement) {
            if (w.size() == 8 && (!number(w[6], x) || !number(w[7], y)))
                return "the offset from the element's centre must be two numbers";
            // The position stays zero for now. The non-empty target is what makes
            // ScriptPlayer::poll ask for the real point.
            e.event = DeviceEvent::pointerEvent(t, id, Vec2());
            e.target = w[5];
            e.offset = Vec2(float(x), float(y));
            return {};
        }
        if (!number(w[4], x) || !number(w[5], y)) return "pointer position must be two numbers";
        e.event = DeviceEvent::pointerEvent(t, id, Vec2(float(x), float(y)));
        return {};
    }
    if (kind == "scroll") {
        if (auto err = want(6, "TIME scroll X Y DX DY"); !err.empty()) return err;
        double x = 0, y = 0, dx = 0, dy = 0;
        if (!number(w[2], x) || !number(w[3], y)) return "scroll position must be two numbers";
        if (!number(w[4], dx) || !number(w[5], dy)) return "scroll steps must be two numbers";
        // Scrolling is always given to pointer 0, the mouse.
        e.event = DeviceEvent::scrolled(0, Vec2(float(x), float(y)), Vec2(float(dx), float(dy)));
        return {};
    }
    if (kind == "focus") {
        if (auto err = want(3, "TIME focus lost|gained"); !err.empty()) return err;
        if (w[2] == "lost") e.event = DeviceEvent::of(T::FocusLost);
        else if (w[2] == "gained") e.event = DeviceEvent::of(T::FocusGained);
        else return "expected 'lost' or 'gained', got '" + w[2] + "'";
        return {};
    }
    if (kind == "quit") {
        if (auto err = want(2, "TIME quit"); !err.empty()) return err;
        e.event = DeviceEvent::of(T::Quit);
        return {};
    }
    return "unknown event '" + kind + "' (key, button, axis, pointer, click, scroll, focus, quit)";
}

// Fixed to three decimals. Rounding keeps times in order, so recorded lines still pass parse's
// check that time does not go back.
std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

// Up to six significant digits without trailing zeros: 640 prints as "640" and 0.5 as "0.5".
std::string shortNum(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", double(v));
    return buf;
}

}  // namespace

// Goes on after a bad line, so one run reports the errors of the whole text, yet a single error
// means no script is returned.
std::optional<InputScript> InputScript::parse(const std::string& text, const std::string& where,
                                              std::vector<std::string>& errors) {
    InputScript s;
    std::istringstream in(text);
    std::string line;
    // The caller's list may already hold errors, so success is judged by whether this call added
    // more.
    size_t before = errors.size();
    double last = 0;
    // Counts blank and comment lines too, so n matches what an editor shows.
    for (int n = 1; std::getline(in, line); ++n) {
        // A '#' cuts the line wherever it stands, so an element path cannot contain one.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        auto w = split(line);
        if (w.empty()) continue;
        auto fail = [&](const std::string& why) { errors.push_back(where + ":" + std::to_string(n) + ": " + why); };
        double t = 0;
        if (!number(w[0], t) || t < 0) { fail("expected a time in seconds >= 0, got '" + w[0] + "'"); continue; }
        // Equal times are allowed and keep their order in the file.
        if (t < last) { fail("time " + w[0] + " is earlier than the line before"); continue; }
        if (w.size() < 2) { fail("an event must follow the time"); continue; }
        TimedEvent te;
        te.time = t;
        te.line = n;
        if (w[1] == "click") {
            // The mouse pressed and let go on the element in one frame.
            double dx = 0, dy = 0;
            if (w.size() != 3 && w.size() != 5) { fail("expected 'TIME click PATH [DX DY]'"); continue; }
            if (w.size() == 5 && (!number(w[3], dx) || !number(w[4], dy))) {
                fail("the offset from the element's centre must be two numbers");
                continue;
            }
            te.target = w[2];
            te.offset = Vec2(float(dx), float(dy));
            te.event = DeviceEvent::pointerEvent(DeviceEvent::Type::PointerDown, 0, Vec2());
            // The press is stored here. The same entry then becomes the release and is stored by
            // the shared push below, so both have one time and are applied in the same poll.
            s.events.push_back(te);
            te.event.type = DeviceEvent::Type::PointerUp;
        } else if (auto err = parseEvent(w, te); !err.empty()) {
            fail(err);
            continue;
        }
        // Only an accepted line moves the limit. If a rejected line says 50 where 5 was meant, a
        // following line at 6 is not reported as well.
        last = t;
        s.events.push_back(te);
    }
    if (errors.size() != before) return std::nullopt;
    s.source = where;
    return s;
}

std::optional<InputScript> InputScript::load(const std::string& path, std::vector<std::string>& errors) {
    // A folder opens like a file and then reads as nothing, an empty script.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        errors.push_back(path + ": is a folder, not an input script");
        return std::nullopt;
    }
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        errors.push_back(path + ": cannot read the input script");
        return std::nullopt;
    }
    std::stringstream ss;
    // An empty file marks ss as failed but leaves its text empty, so it parses as a script without
    // events.
    ss << f.rdbuf();
    if (f.bad()) {
        errors.push_back(path + ": cannot read the input script");
        return std::nullopt;
    }
    return parse(ss.str(), path, errors);
}

// Writes one line without a line break. A click comes out as its separate pointer down and pointer
// up lines.
std::string formatEvent(const TimedEvent& te) {
    using T = DeviceEvent::Type;
    const DeviceEvent& e = te.event;
    std::string t = num(te.time) + " ";
    std::string key(keyName(e.key));
    // Tests for the prefix at position 0. "JoypadA" is written as "button down A", the six letters
    // of "Joypad" being put back by parseEvent.
    bool joypad = key.rfind("Joypad", 0) == 0;
    std::string keyWord = joypad ? "button " : "key ";
    std::string keyText = joypad ? key.substr(6) : key;
    // An element event prints its offset even when it is 0 0, which gives the eight-word form that
    // parseEvent accepts.
    auto pos = [&] {
        if (!te.target.empty())
            return std::to_string(e.pointer) + " at " + te.target + " " + shortNum(te.offset.x) + " " + shortNum(te.offset.y);
        return std::to_string(e.pointer) + " " + shortNum(e.position.x) + " " + shortNum(e.position.y);
    };
    switch (e.type) {
    case T::KeyDown: return t + keyWord + "down " + keyText;
    case T::KeyUp: return t + keyWord + "up " + keyText;
    case T::Axis:
        return t + "axis " + std::string(e.axis == JoypadAxis::LeftRight ? kAxisLeftRight : kAxisUpDown) + " " + shortNum(e.value);
    case T::PointerDown: return t + "pointer down " + pos();
    case T::PointerMove: return t + "pointer move " + pos();
    case T::PointerUp: return t + "pointer up " + pos();
    case T::FocusLost: return t + "focus lost";
    case T::FocusGained: return t + "focus gained";
    case T::Quit: return t + "quit";
    case T::Scroll:
        return t + "scroll " + shortNum(e.position.x) + " " + shortNum(e.position.y) + " " + shortNum(e.delta.x) + " " +
               shortNum(e.delta.y);
    }
    return t + "quit";
}

void ScriptPlayer::poll(double now, Input& input) {
    // A hair of slack so that a time on a frame boundary lands on that frame.
    while (error_.empty() && next_ < script_.events.size() && script_.events[next_].time <= now + 1e-6) {
        // Steps past the event before the lookup, so if the last event fails, done() is true while
        // error() is set. A caller has to check both.
        TimedEvent& te = script_.events[next_++];
        if (!te.target.empty()) {
            // This text stands when no locator is set; otherwise the locator may replace it with
            // its own reason.
            std::string why = "nothing finds interface elements in this run";
            // The locator writes the window point straight into the event, which is then applied
            // like one with a fixed position.
            if (!locate_ || !locate_(te.target, te.offset, te.event.position, why)) {
                error_ = script_.source + ":" + std::to_string(te.line) + ": at " + num(now) + " s: " + why;
                return;
            }
        }
        input.apply(te.event);
    }
}

// Keeps the file stream out of the header. The constructor and destructor are defined below it
// because unique_ptr needs the complete type there.
struct ScriptRecorder::Impl {
    std::ofstream out;
};

ScriptRecorder::ScriptRecorder() : impl_(std::make_unique<Impl>()) {}
ScriptRecorder::~ScriptRecorder() { flush(); }

// Uses new because the constructor is private and out of make_unique's reach. An existing file at
// the path is emptied.
std::unique_ptr<ScriptRecorder> ScriptRecorder::open(const std::string& path, std::string& error) {
    std::unique_ptr<ScriptRecorder> r(new ScriptRecorder());
    r->impl_->out.open(path, std::ios::binary | std::ios::trunc);
    if (!r->impl_->out) {
        error = path + ": cannot write the input recording";
        return nullptr;
    }
    // The leading '#' makes this line a comment when the recording is parsed.
    r->impl_->out << "# sidebrawl input recording: TIME EVENT ARGS, times in seconds since start\n";
    return r;
}

// The observer keeps plain pointers to this recorder and the input, so the recorder must live as
// long as the input can apply events, or the observer must be replaced first. An Input has one
// observer, so attaching replaces the previous one.
void ScriptRecorder::attach(Input& input) {
    Input* in = &input;
    input.setObserver([this, in](const DeviceEvent& e) { write(in->now(), e); });
}

// Leaves the target empty, since an Input sees only window positions. Recording a played script
// therefore writes the points its elements were found at, not their paths.
void ScriptRecorder::write(double time, const DeviceEvent& e) {
    TimedEvent te;
    te.time = time;
    te.event = e;
    impl_->out << formatEvent(te) << '\n';
}

// The '\n' in write does not flush, so lines can wait in the stream's buffer until this runs.
void ScriptRecorder::flush() {
    if (impl_) impl_->out.flush();
}

}  // namespace sb

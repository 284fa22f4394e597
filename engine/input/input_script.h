#pragma once
// Input scripts: timed device events in a text file, one per line,
//
//   # comment
//   0.50 key down Space
//   0.75 key up Space
//   1.00 button down A            (joypad button; the key JoypadA)
//   1.20 axis Joypad Left-Right -1
//   2.00 pointer down 0 640 360   (pointer id, x, y in window pixels)
//   2.10 pointer move 0 660 360
//   2.20 pointer up 0 660 360
//   2.50 click UI/HUD/PauseButton    (the mouse pressed and let go at the element's centre)
//   2.60 pointer down 1 at UI/Stick 0 0     (at an element's centre plus an offset in
//   2.70 pointer move 1 at UI/Stick 40 0     interface units, right and up positive)
//   3.00 focus lost
//   3.50 focus gained
//   4.00 quit
//
// Times are seconds since the run started, non-decreasing. Each event is applied in
// the first frame that starts at or after its time. Elements are found by path when
// their event is applied; one that is missing then stops the script with an error.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/device_event.h"
#include "engine/input/input.h"

namespace sb {

struct TimedEvent {
    double time = 0;  // s since start
    DeviceEvent event;
    // A pointer event at an interface element: its path, and the offset from its centre
    // in interface units. The event's position is filled in when it is applied.
    std::string target;
    Vec2 offset;
    int line = 0;     // in the script, for error lines
};

struct InputScript {
    std::vector<TimedEvent> events;
    std::string source;  // the `where` of parse(), for error lines

    // `where` names the source in error lines ("file.txt"); errors come back one line each.
    static std::optional<InputScript> parse(const std::string& text, const std::string& where,
                                            std::vector<std::string>& errors);
    static std::optional<InputScript> load(const std::string& path, std::vector<std::string>& errors);
};

std::string formatEvent(const TimedEvent& e);

// Finds the window point of an element path plus offset; false with `why` when it cannot.
using ElementLocator = std::function<bool(const std::string& path, Vec2 offset, Vec2& point, std::string& why)>;

// Plays a script into an Input; done once every event has been applied.
class ScriptPlayer : public InputSource {
public:
    explicit ScriptPlayer(InputScript script) : script_(std::move(script)) {}
    void setElementLocator(ElementLocator locate) { locate_ = std::move(locate); }
    void poll(double now, Input& input) override;
    bool done() const { return next_ >= script_.events.size(); }
    double endTime() const { return script_.events.empty() ? 0 : script_.events.back().time; }
    // Set, and nothing more is played, once an element could not be found.
    const std::string& error() const { return error_; }

private:
    InputScript script_;
    size_t next_ = 0;
    ElementLocator locate_;
    std::string error_;
};

// Writes every event applied to an Input as script lines, flushed each frame.
class ScriptRecorder {
public:
    // Null with `error` set when the file cannot be written.
    static std::unique_ptr<ScriptRecorder> open(const std::string& path, std::string& error);
    ~ScriptRecorder();
    void attach(Input& input);  // stamps events with the input's clock
    void write(double time, const DeviceEvent& e);
    void flush();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    ScriptRecorder();
};

}  // namespace sb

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
//   3.00 focus lost
//   3.50 focus gained
//   4.00 quit
//
// Times are seconds since the run started, non-decreasing. Each event is applied in
// the first frame that starts at or after its time.
#include <optional>
#include <string>
#include <vector>

#include "engine/input/device_event.h"
#include "engine/input/input.h"

namespace sb {

struct TimedEvent {
    double time = 0;  // s since start
    DeviceEvent event;
};

struct InputScript {
    std::vector<TimedEvent> events;

    // `where` names the source in error lines ("file.txt"); errors come back one line each.
    static std::optional<InputScript> parse(const std::string& text, const std::string& where,
                                            std::vector<std::string>& errors);
    static std::optional<InputScript> load(const std::string& path, std::vector<std::string>& errors);
};

std::string formatEvent(const TimedEvent& e);

// Plays a script into an Input; done once every event has been applied.
class ScriptPlayer : public InputSource {
public:
    explicit ScriptPlayer(InputScript script) : script_(std::move(script)) {}
    void poll(double now, Input& input) override;
    bool done() const { return next_ >= script_.events.size(); }
    double endTime() const { return script_.events.empty() ? 0 : script_.events.back().time; }

private:
    InputScript script_;
    size_t next_ = 0;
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

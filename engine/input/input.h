#pragma once
// Device input of one frame: keys and joypad buttons went down, went up or are held,
// the two joypad axes, pointer events and window focus. Every device (SDL, an input
// script, a test) delivers through apply(), so they all behave alike.
//
// Per frame: beginFrame() forgets last frame's edges, the sources deliver, then game
// code reads. Installed as a world service, the frame start hook does both.
#include <array>
#include <functional>
#include <string>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/input/device_event.h"

namespace sb {

class World;

struct PointerEvent {
    enum class Kind { Down, Move, Up };
    Kind kind;
    int id;         // 0 the mouse, 1.. touches in order of first contact
    Vec2 position;  // window pixels, top-left origin
};

struct ScrollEvent {
    int id;         // the mouse: 0
    Vec2 position;  // window pixels, top-left origin
    Vec2 delta;     // wheel steps, right and up positive
};

// Something that delivers device events once per frame.
class InputSource {
public:
    virtual ~InputSource() = default;
    // `now` is seconds since the run started.
    virtual void poll(double now, class Input& input) = 0;
};

class Input {
public:
    Input();
    ~Input();

    // The world's input, made and hooked on first use.
    static Input& of(World& world);

    void beginFrame();
    void apply(const DeviceEvent& e);
    // beginFrame, then every source at `now`.
    void pump(double now);
    double now() const { return now_; }  // of the last pump, s since start

    bool getKeyDown(Key k) const { return valid(k) && down_[size_t(k)]; }
    bool getKeyUp(Key k) const { return valid(k) && up_[size_t(k)]; }
    bool getKey(Key k) const { return valid(k) && held_[size_t(k)]; }
    // The escape key, which is the phone's back key.
    bool backPressed() const { return getKeyDown(Key::Escape); }
    bool anyKeyDown() const;
    // Readers later in this frame no longer see the press (something on top took it).
    void consumeKeyDown(Key k) {
        if (valid(k)) down_[size_t(k)] = false;
    }

    // "Joypad Left-Right" (right positive) or "Joypad Up-Down" (up positive), dead zone
    // applied and the rest rescaled to 0..1; an unknown name reads 0 and logs once.
    float getAxis(std::string_view name) const;
    float getAxis(JoypadAxis a) const;
    float deadZone = 0.19f;

    const std::vector<PointerEvent>& pointerEvents() const { return pointerEvents_; }
    const std::vector<ScrollEvent>& scrollEvents() const { return scrollEvents_; }
    std::optional<Vec2> pointerPosition(int id) const;  // while down (the mouse: always once seen)

    bool hasFocus() const { return focused_; }
    bool focusLostThisFrame() const { return focusLost_; }
    bool focusGainedThisFrame() const { return focusGained_; }
    Event<bool> onFocusChanged;  // true: gained
    bool quitRequested() const { return quit_; }

    void addSource(std::unique_ptr<InputSource> s) { sources_.push_back(std::move(s)); }
    void clearSources() { sources_.clear(); }
    // Every event applied while set is also handed here (the recorder).
    void setObserver(std::function<void(const DeviceEvent&)> fn) { observer_ = std::move(fn); }

    // Live devices go quiet while a script drives input, so replays are exact.
    bool liveDevicesMuted = false;

private:
    static bool valid(Key k) { return int(k) > 0 && int(k) < int(Key::Count); }

    static constexpr size_t kKeys = size_t(Key::Count);
    std::array<bool, kKeys> held_{}, down_{}, up_{};
    std::array<float, 2> axes_{};
    std::vector<PointerEvent> pointerEvents_;
    std::vector<ScrollEvent> scrollEvents_;
    struct Pointer { int id; Vec2 position; bool down; };
    std::vector<Pointer> pointers_;
    bool focused_ = true, focusLost_ = false, focusGained_ = false, quit_ = false;
    std::vector<std::unique_ptr<InputSource>> sources_;
    std::function<void(const DeviceEvent&)> observer_;
    mutable std::vector<std::string> unknownAxes_;
    double now_ = 0;
};

}  // namespace sb

/*
 * Turns device events into per-frame state that game code reads. The frame start hook calls pump,
 * which clears the last frame's edges and event lists and then lets the sources push events
 * through apply. Held keys, axes, focus and the mouse position carry over between frames, while
 * edges last for one.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace sb {

Input::Input() = default;
Input::~Input() = default;

Input& Input::of(World& world) {
    if (Input* in = world.service<Input>()) return *in;
    Input& in = world.setService(std::make_unique<Input>());
    World* w = &world;
    // Added only by the call that makes the service, so later calls do not pump twice a frame.
    world.addHook(Phase::FrameStart, [w, &in] { in.pump(w->time().realtimeSinceStartup); }, &in);
    return in;
}

void Input::beginFrame() {
    down_.fill(false);
    up_.fill(false);
    pointerEvents_.clear();
    scrollEvents_.clear();
    focusLost_ = focusGained_ = false;
    // A lifted touch goes here, but the mouse keeps its entry so its position stays readable
    // between clicks.
    std::erase_if(pointers_, [](const Pointer& p) { return !p.down && p.id != 0; });
}

void Input::pump(double now) {
    // Set before the sources run, because the recorder stamps their events with now().
    now_ = now;
    beginFrame();
    for (auto& s : sources_) s->poll(now, *this);
}

void Input::apply(const DeviceEvent& e) {
    using T = DeviceEvent::Type;
    // Runs ahead of the filters below, so key repeats and out-of-range axis values reach the
    // observer unchanged.
    if (observer_) observer_(e);
    auto pointer = [&](int id) -> Pointer& {
        for (Pointer& p : pointers_)
            if (p.id == id) return p;
        pointers_.push_back({id, {}, false});
        return pointers_.back();
    };
    switch (e.type) {
    case T::KeyDown:
        if (!valid(e.key)) return;
        // Key repeat from the OS is no new press.
        if (!held_[size_t(e.key)]) down_[size_t(e.key)] = true;
        held_[size_t(e.key)] = true;
        break;
    case T::KeyUp:
        if (!valid(e.key)) return;
        // A press and release within one frame leave both edges set and the key not held, so a
        // quick tap is still seen.
        if (held_[size_t(e.key)]) up_[size_t(e.key)] = true;
        held_[size_t(e.key)] = false;
        break;
    case T::Axis:
        axes_[size_t(e.axis)] = std::clamp(e.value, -1.0f, 1.0f);
        break;
    case T::PointerDown: {
        Pointer& p = pointer(e.pointer);
        p.position = e.position;
        p.down = true;
        pointerEvents_.push_back({PointerEvent::Kind::Down, e.pointer, e.position});
        break;
    }
    case T::PointerMove: {
        Pointer& p = pointer(e.pointer);
        p.position = e.position;
        pointerEvents_.push_back({PointerEvent::Kind::Move, e.pointer, e.position});
        break;
    }
    case T::PointerUp: {
        Pointer& p = pointer(e.pointer);
        p.position = e.position;
        p.down = false;
        pointerEvents_.push_back({PointerEvent::Kind::Up, e.pointer, e.position});
        break;
    }
    case T::FocusLost:
        if (!focused_) return;
        focused_ = false;
        focusLost_ = true;
        // Keys held when focus goes would otherwise stay held for ever.
        for (size_t k = 0; k < kKeys; ++k)
            if (held_[k]) { held_[k] = false; up_[k] = true; }
        // Raised after the state is updated, so a listener already reads hasFocus() as false and
        // sees the key-up edges.
        onFocusChanged.raise(false);
        break;
    case T::FocusGained:
        if (focused_) return;
        focused_ = true;
        focusGained_ = true;
        onFocusChanged.raise(true);
        break;
    case T::Quit:
        quit_ = true;
        break;
    case T::Scroll:
        scrollEvents_.push_back({e.pointer, e.position, e.delta});
        break;
    }
}

bool Input::anyKeyDown() const {
    return std::any_of(down_.begin(), down_.end(), [](bool b) { return b; });
}

float Input::getAxis(JoypadAxis a) const {
    float v = axes_[size_t(a)];
    float m = std::fabs(v);
    if (m <= deadZone) return 0;
    // The cap keeps the divisor below at 0.01 or more. With a dead zone of 0.19, a raw -0.595
    // gives (0.595 - 0.19) / 0.81 = 0.5, returned as -0.5.
    float dz = std::clamp(deadZone, 0.0f, 0.99f);
    return std::copysign(std::min(1.0f, (m - dz) / (1 - dz)), v);
}

float Input::getAxis(std::string_view name) const {
    if (name == kAxisLeftRight) return getAxis(JoypadAxis::LeftRight);
    if (name == kAxisUpDown) return getAxis(JoypadAxis::UpDown);
    // Remembers reported names, so a read repeated each frame logs once.
    if (std::find(unknownAxes_.begin(), unknownAxes_.end(), name) == unknownAxes_.end()) {
        unknownAxes_.emplace_back(name);
        logError("Input: unknown axis '", name, "' (known: '", kAxisLeftRight, "', '", kAxisUpDown, "')");
    }
    return 0;
}

std::optional<Vec2> Input::pointerPosition(int id) const {
    for (const Pointer& p : pointers_)
        if (p.id == id && (p.down || id == 0)) return p.position;
    return std::nullopt;
}

}  // namespace sb

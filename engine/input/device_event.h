#pragma once
// One thing a device did. Real devices, input scripts and the recorder all speak this.
#include <string>

#include "engine/core/math.h"
#include "engine/input/keys.h"

namespace sb {

enum class JoypadAxis { LeftRight, UpDown };

struct DeviceEvent {
    enum class Type { KeyDown, KeyUp, Axis, PointerDown, PointerMove, PointerUp, FocusLost, FocusGained, Quit, Scroll };

    Type type = Type::KeyDown;
    Key key = Key::None;                    // KeyDown, KeyUp (joypad buttons too)
    JoypadAxis axis = JoypadAxis::LeftRight;
    float value = 0;                        // Axis: raw -1..1, right and up positive
    int pointer = 0;                        // pointer id: 0 the mouse, 1.. touches
    Vec2 position;                          // pointer position in window pixels, top-left origin
    Vec2 delta;                             // Scroll: wheel steps, right and up positive

    static DeviceEvent keyDown(Key k) { DeviceEvent e; e.type = Type::KeyDown; e.key = k; return e; }
    static DeviceEvent keyUp(Key k) { DeviceEvent e; e.type = Type::KeyUp; e.key = k; return e; }
    static DeviceEvent axisMoved(JoypadAxis a, float v) {
        DeviceEvent e; e.type = Type::Axis; e.axis = a; e.value = v; return e;
    }
    static DeviceEvent pointerEvent(Type t, int id, Vec2 p) {
        DeviceEvent e; e.type = t; e.pointer = id; e.position = p; return e;
    }
    static DeviceEvent scrolled(int id, Vec2 p, Vec2 d) {
        DeviceEvent e; e.type = Type::Scroll; e.pointer = id; e.position = p; e.delta = d; return e;
    }
    static DeviceEvent of(Type t) { DeviceEvent e; e.type = t; return e; }
};

}  // namespace sb

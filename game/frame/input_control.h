#pragma once
// One input binding of the manager's lists, and the kinds of input source.
#include <span>
#include <string>

#include "engine/core/fields.h"
#include "engine/input/keys.h"

enum class INPUTTYPE { KEYBOARD = 0, JOYPAD = 5, TOUCHSCREEN = 10 };

inline std::span<const sb::EnumEntry> enumNames(INPUTTYPE*) {
    static constexpr sb::EnumEntry e[] = {{"KEYBOARD", 0}, {"JOYPAD", 5}, {"TOUCHSCREEN", 10}};
    return e;
}

struct InputControl {
    std::string Action;                      // action name raised for this binding
    INPUTTYPE inputType = INPUTTYPE::KEYBOARD;  // which list it is meant for; informative only
    sb::Key key = sb::Key::None;             // keyboard key or joypad button, by its engine name

    template <class Visit> void fields(Visit& v) {
        v("Action", Action);
        v("inputType", inputType);
        v("key", key);
    }
};

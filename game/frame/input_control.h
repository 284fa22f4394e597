#pragma once
// One input binding of the manager's lists, and the kinds of input source.
#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/fields.h"
#include "engine/input/keys.h"

enum class INPUTTYPE { KEYBOARD = 0, JOYPAD = 5, TOUCHSCREEN = 10 };

inline std::span<const sb::EnumEntry> enumNames(INPUTTYPE*) {
    static constexpr sb::EnumEntry e[] = {{"KEYBOARD", 0}, {"JOYPAD", 5}, {"TOUCHSCREEN", 10}};
    return e;
}

// The actions the game's code listens for (the menus take Submit and Cancel, the
// pause control Pause); a binding to any other name would do nothing.
inline constexpr std::array<std::string_view, 12> kInputActions = {"Punch", "Kick", "Jump",   "Run",    "Defend", "Left",
                                                                   "Right", "Up",   "Down",   "Submit", "Cancel", "Pause"};

inline bool isInputAction(std::string_view name) {
    return std::find(kInputActions.begin(), kInputActions.end(), name) != kInputActions.end();
}

inline std::string inputActionList() {
    std::string list;
    for (auto a : kInputActions) list += (list.empty() ? "" : ", ") + std::string(a);
    return list;
}

struct InputControl {
    std::string Action;                      // action name raised for this binding
    INPUTTYPE inputType = INPUTTYPE::KEYBOARD;  // which list it is meant for; informative only
    sb::Key key = sb::Key::None;             // keyboard key or joypad button, by its engine name

    template <class Visit> void fields(Visit& v) {
        v("Action", Action);
        if (!isInputAction(Action)) v.reject("Action", "an input action (" + inputActionList() + ")");
        v("inputType", inputType);
        v("key", key);
    }
};

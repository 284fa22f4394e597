#pragma once
// The engine's own key codes: keyboard keys and joypad buttons share one space, so a
// binding names either. Names (for content and input scripts) are the enumerator
// names without the leading k.
#include <optional>
#include <span>
#include <string_view>

#include "engine/core/fields.h"

namespace sb {

enum class Key : int {
    None = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Escape, Return, Space, Tab, Backspace, Delete,
    LeftArrow, RightArrow, UpArrow, DownArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    JoypadA, JoypadB, JoypadX, JoypadY, JoypadBack, JoypadGuide, JoypadStart,
    JoypadLeftStick, JoypadRightStick, JoypadLeftShoulder, JoypadRightShoulder,
    JoypadDpadUp, JoypadDpadDown, JoypadDpadLeft, JoypadDpadRight,
    Count
};

std::span<const EnumEntry> enumNames(Key*);
std::string_view keyName(Key k);
std::optional<Key> keyFromName(std::string_view name);

// The two named joypad axes.
inline constexpr std::string_view kAxisLeftRight = "Joypad Left-Right";
inline constexpr std::string_view kAxisUpDown = "Joypad Up-Down";

}  // namespace sb

/*
 * Translates key codes to text names and back. One static table holds a row per key and both
 * lookups scan it from the top, so the two directions can't disagree. The table is built at
 * compile time and nothing changes it later; a failed lookup shows in the returned value.
 */
#include "engine/input/keys.h"

namespace sb {

// The pointer is only a tag that picks the overload for this enum. It is not read, so callers pass
// null.
std::span<const EnumEntry> enumNames(Key*) {
    // Static storage keeps the rows alive after return, since the span only points at them.
    // Key::Count has no row. A key added to the enum needs one here too, or keyName answers "None"
    // for it and keyFromName can't find it.
    static constexpr EnumEntry e[] = {
        {"None", int(Key::None)},
        {"A", int(Key::A)},
        {"B", int(Key::B)},
        {"C", int(Key::C)},
        {"D", int(Key::D)},
        {"E", int(Key::E)},
        {"F", int(Key::F)},
        {"G", int(Key::G)},
        {"H", int(Key::H)},
        {"I", int(Key::I)},
        {"J", int(Key::J)},
        {"K", int(Key::K)},
        {"L", int(Key::L)},
        {"M", int(Key::M)},
        {"N", int(Key::N)},
        {"O", int(Key::O)},
        {"P", int(Key::P)},
        {"Q", int(Key::Q)},
        {"R", int(Key::R)},
        {"S", int(Key::S)},
        {"T", int(Key::T)},
        {"U", int(Key::U)},
        {"V", int(Key::V)},
        {"W", int(Key::W)},
        {"X", int(Key::X)},
        {"Y", int(Key::Y)},
        {"Z", int(Key::Z)},
        {"Alpha0", int(Key::Alpha0)},
        {"Alpha1", int(Key::Alpha1)},
        {"Alpha2", int(Key::Alpha2)},
        {"Alpha3", int(Key::Alpha3)},
        {"Alpha4", int(Key::Alpha4)},
        {"Alpha5", int(Key::Alpha5)},
        {"Alpha6", int(Key::Alpha6)},
        {"Alpha7", int(Key::Alpha7)},
        {"Alpha8", int(Key::Alpha8)},
        {"Alpha9", int(Key::Alpha9)},
        {"F1", int(Key::F1)},
        {"F2", int(Key::F2)},
        {"F3", int(Key::F3)},
        {"F4", int(Key::F4)},
        {"F5", int(Key::F5)},
        {"F6", int(Key::F6)},
        {"F7", int(Key::F7)},
        {"F8", int(Key::F8)},
        {"F9", int(Key::F9)},
        {"F10", int(Key::F10)},
        {"F11", int(Key::F11)},
        {"F12", int(Key::F12)},
        {"Escape", int(Key::Escape)},
        {"Return", int(Key::Return)},
        {"Space", int(Key::Space)},
        {"Tab", int(Key::Tab)},
        {"Backspace", int(Key::Backspace)},
        {"Delete", int(Key::Delete)},
        {"LeftArrow", int(Key::LeftArrow)},
        {"RightArrow", int(Key::RightArrow)},
        {"UpArrow", int(Key::UpArrow)},
        {"DownArrow", int(Key::DownArrow)},
        {"LeftShift", int(Key::LeftShift)},
        {"RightShift", int(Key::RightShift)},
        {"LeftControl", int(Key::LeftControl)},
        {"RightControl", int(Key::RightControl)},
        {"LeftAlt", int(Key::LeftAlt)},
        {"RightAlt", int(Key::RightAlt)},
        {"JoypadA", int(Key::JoypadA)},
        {"JoypadB", int(Key::JoypadB)},
        {"JoypadX", int(Key::JoypadX)},
        {"JoypadY", int(Key::JoypadY)},
        {"JoypadBack", int(Key::JoypadBack)},
        {"JoypadGuide", int(Key::JoypadGuide)},
        {"JoypadStart", int(Key::JoypadStart)},
        {"JoypadLeftStick", int(Key::JoypadLeftStick)},
        {"JoypadRightStick", int(Key::JoypadRightStick)},
        {"JoypadLeftShoulder", int(Key::JoypadLeftShoulder)},
        {"JoypadRightShoulder", int(Key::JoypadRightShoulder)},
        {"JoypadDpadUp", int(Key::JoypadDpadUp)},
        {"JoypadDpadDown", int(Key::JoypadDpadDown)},
        {"JoypadDpadLeft", int(Key::JoypadDpadLeft)},
        {"JoypadDpadRight", int(Key::JoypadDpadRight)},
    };
    return e;
}

std::string_view keyName(Key k) {
    for (const EnumEntry& e : enumNames(static_cast<Key*>(nullptr)))
        if (e.value == int(k)) return e.name;
    // Reached for Key::Count or a number outside the enum; the text is the same as for Key::None
    // itself.
    return "None";
}

// Case matters: "F1" gives Key::F1, "f1" gives nothing. "None" is a row like the others and gives
// a filled optional holding Key::None, so test the optional to detect an unknown name.
std::optional<Key> keyFromName(std::string_view name) {
    for (const EnumEntry& e : enumNames(static_cast<Key*>(nullptr)))
        if (name == e.name) return Key(e.value);
    return std::nullopt;
}

}  // namespace sb

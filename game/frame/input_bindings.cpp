/*
 * Changes one key in a binding list while keeping clashing actions on different keys. rebind
 * checks the index, the kind of key and the swap before it writes anything, so a refusal leaves
 * the list as it was. It shares the test clashOn with findClash, and that test rests on
 * actionsClash, which looks for a set holding both actions. A null entry in a list never clashes.
 */
#include "game/frame/input_bindings.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

// Directions move the fighter and the menus' selection, so they are heard in both.
constexpr std::array<std::string_view, 10> kPlayActions = {"Punch", "Kick", "Jump", "Run", "Defend",
                                                           "Left",  "Right", "Up",  "Down", "Pause"};
constexpr std::array<std::string_view, 6> kMenuActions = {"Submit", "Cancel", "Left", "Right", "Up", "Down"};

template <size_t N>
bool in(const std::array<std::string_view, N>& set, std::string_view a) {
    return std::find(set.begin(), set.end(), a) != set.end();
}

// Rests on the order of the Key enum: everything from JoypadA up to Count is taken for a joypad
// button.
bool isJoypadButton(sb::Key k) { return k >= sb::Key::JoypadA && k < sb::Key::Count; }

// Only b has to hold the key already; a's own key is not looked at, so rebind can try a key that a
// does not have yet.
bool clashOn(const InputControls& controls, size_t a, size_t b, sb::Key key) {
    return controls[a] && controls[b] && actionsClash(controls[a]->Action, controls[b]->Action) &&
           controls[b]->key == key;
}

}  // namespace

std::string_view bindingListName(BindingList list) { return list == BindingList::Keyboard ? "Keyboard" : "Joypad"; }

std::string bindingSlotName(BindingList list, const InputControls& controls, size_t index) {
    const std::string& action = controls[index] ? controls[index]->Action : std::string();
    // The ordinal counts earlier entries of the same action, so the name depends on list order. A
    // rebind replaces entries in place, and the names survive it.
    int ordinal = 1;
    for (size_t i = 0; i < index; ++i)
        if (controls[i] && controls[i]->Action == action) ++ordinal;
    std::string name = std::string(bindingListName(list)) + "." + action;
    if (ordinal > 1) name += "." + std::to_string(ordinal);
    return name;
}

// Left is in both sets and clashes with Punch as well as Submit; Jump and Submit share no set. An
// action also clashes with itself, so two Left entries need different keys.
bool actionsClash(std::string_view a, std::string_view b) {
    return (in(kPlayActions, a) && in(kPlayActions, b)) || (in(kMenuActions, a) && in(kMenuActions, b));
}

bool keyFitsList(BindingList list, sb::Key key) {
    if (key == sb::Key::None || key == sb::Key::Count) return false;
    return isJoypadButton(key) == (list == BindingList::Joypad);
}

RebindResult rebind(BindingList list, InputControls& controls, size_t index, sb::Key key) {
    RebindResult result;
    if (index >= controls.size() || !controls[index]) {
        result.refusal = "no such binding";
        return result;
    }
    if (!keyFitsList(list, key)) {
        result.refusal = std::string(keyLabel(key)) + (list == BindingList::Joypad ? " is not a joypad button" : " is not a key");
        return result;
    }
    const sb::Key old = controls[index]->key;
    if (old == key) {
        result.done = true;
        return result;
    }
    for (size_t j = 0; j < controls.size(); ++j)
        if (j != index && clashOn(controls, index, j, key)) result.swapped.push_back(j);
    // An entry taking the old key must not clash there with a third one.
    for (size_t j : result.swapped)
        for (size_t m = 0; m < controls.size(); ++m)
            if (m != index && m != j && clashOn(controls, j, m, old)) {
                result.refusal = keyLabel(key) + " is " + controls[j]->Action + "'s, and " + keyLabel(old) +
                                 " is already " + controls[m]->Action + "'s: choose another key";
                // swapped names entries that really changed, so a refusal has to return it empty.
                result.swapped.clear();
                return result;
            }
    auto withKey = [&](size_t i, sb::Key k) {
        auto copy = std::make_shared<InputControl>(*controls[i]);
        copy->key = k;
        controls[i] = std::move(copy);
    };
    withKey(index, key);
    // With Punch on Z and Kick on X, giving Punch the X moves Kick to Z.
    for (size_t j : result.swapped) withKey(j, old);
    result.done = true;
    return result;
}

std::optional<std::pair<size_t, size_t>> findClash(const InputControls& controls) {
    for (size_t a = 0; a < controls.size(); ++a)
        for (size_t b = a + 1; b < controls.size(); ++b)
            if (controls[a] && clashOn(controls, a, b, controls[a]->key)) return std::pair{a, b};
    return std::nullopt;
}

std::string keyLabel(sb::Key key) {
    std::string name(sb::keyName(key));
    if (key == sb::Key::Return) return "Enter";
    if (key == sb::Key::Escape) return "Esc";
    if (name.rfind("Alpha", 0) == 0) return name.substr(5);
    // Joypad has to go first, so that Dpad then stands at the start: JoypadDpadUp becomes DpadUp,
    // then D-padUp, and the loop below adds the space.
    if (name.rfind("Joypad", 0) == 0) name = name.substr(6);
    if (name.rfind("Dpad", 0) == 0) name = "D-pad" + name.substr(4);
    // "LeftArrow" reads "Left Arrow": a space before each capital that follows a letter.
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        // The casts are needed because isupper and isalpha are undefined for a negative char.
        if (i > 0 && std::isupper(static_cast<unsigned char>(name[i])) && std::isalpha(static_cast<unsigned char>(name[i - 1])))
            out += ' ';
        out += name[i];
    }
    return out;
}

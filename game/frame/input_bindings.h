#pragma once
// Rebinding one entry of the input manager's keyboard or joypad list. Two entries
// clash when one key would raise both at once where both are heard (in play, or in
// the menus): such a key is swapped with the entry that holds it, so a list never
// binds a key twice. Menu and play actions may share a key (Space jumps and submits).
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/input/keys.h"
#include "game/frame/input_control.h"

using InputControls = std::vector<std::shared_ptr<InputControl>>;

enum class BindingList { Keyboard, Joypad };

std::string_view bindingListName(BindingList list);

// The stable name of an entry: the list and the action, and from an action's second
// entry on its ordinal ("Keyboard.Punch", "Keyboard.Left.2").
std::string bindingSlotName(BindingList list, const InputControls& controls, size_t index);

bool actionsClash(std::string_view a, std::string_view b);
// Keyboard keys for the keyboard list, joypad buttons for the joypad list.
bool keyFitsList(BindingList list, sb::Key key);

struct RebindResult {
    bool done = false;
    std::vector<size_t> swapped;  // entries that took the old key
    std::string refusal;          // why nothing changed, for the player
};

// Gives entry `index` the key; entries that clash with it on that key take its old one.
// Refused when the key does not fit the list, or when the swap itself would clash.
// Entries are replaced, never edited, so a template's records stay as loaded.
RebindResult rebind(BindingList list, InputControls& controls, size_t index, sb::Key key);

// The first two entries that clash, if any.
std::optional<std::pair<size_t, size_t>> findClash(const InputControls& controls);

// A key as the panel shows it ("Left Arrow", "Left Shoulder", "D-pad Up").
std::string keyLabel(sb::Key key);

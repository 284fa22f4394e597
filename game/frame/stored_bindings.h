#pragma once
// The player's bindings in the preference store: one key per rebound entry, naming the
// entry and its key, "Binding.Keyboard.Punch=U" (the value is 1). Kept by name, never
// by position or key code, so a reordered list or a new key cannot misread them.
#include <cstddef>

#include "game/frame/input_bindings.h"

namespace sb { class World; }
class InputManager;

// Puts the stored keys over the manager's lists. An unknown key name, a key of the
// other device or a stored set that clashes keeps the defaults, with one line per
// problem and run.
void applyStoredBindings(sb::World& world, InputManager& manager);

// Stores entry `index` of the list as it is now.
void storeBinding(BindingList list, const InputControls& controls, size_t index);

// The list as content gives it (the template "InputManager"); empty when it cannot load.
InputControls defaultBindings(BindingList list);

// Forgets every stored entry of the list: the next start plays with the defaults.
void forgetStoredBindings(BindingList list);

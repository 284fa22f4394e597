/*
 * Keeps rebound keys in the preference store and puts them back over an input manager's control
 * lists. A binding lives wholly in the text of its preference key, so reading one means a search
 * by prefix and cutting the key name off the end. Loading works on a copy of the list and hands it
 * over only once the full set is free of clashes; storing first clears the slot's older keys, so
 * that one remains.
 */
#include "game/frame/stored_bindings.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object_template.h"
#include "engine/core/preferences.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "game/frame/input_manager.h"

namespace {

constexpr std::string_view kPrefix = "Binding.";

// Every scene makes its own input manager: a bad value is reported once a run.
struct ReportedBindings {
    std::set<std::string, std::less<>> lines;
};

void warnOnce(sb::World& world, const std::string& line) {
    auto* reported = world.service<ReportedBindings>();
    if (!reported) reported = &world.setService(std::make_unique<ReportedBindings>());
    if (reported->lines.insert(line).second) sb::logError(line);
}

// The closing "=" ends the slot name, so a search for "Binding.Keyboard.Punch=" cannot also find a
// slot whose name merely begins with Punch.
std::string slotPrefix(const std::string& slot) { return std::string(kPrefix) + slot + "="; }

// The store's keys are sorted, so those sharing a prefix are neighbours and the walk ends at the
// first that differs. The names are copied out, which lets callers delete keys while they go
// through the result.
std::vector<std::string> storedKeysWith(std::string_view prefix) {
    std::vector<std::string> found;
    const auto& values = sb::Preferences::get().values();
    for (auto it = values.lower_bound(prefix); it != values.end() && it->first.rfind(prefix, 0) == 0; ++it)
        found.push_back(it->first);
    return found;
}

void applyList(sb::World& world, BindingList list, InputControls& controls) {
    InputControls stored = controls;
    bool changed = false;
    for (size_t i = 0; i < stored.size(); ++i) {
        if (!stored[i]) continue;
        const std::string prefix = slotPrefix(bindingSlotName(list, stored, i));
        const std::vector<std::string> keys = storedKeysWith(prefix);
        if (keys.empty()) continue;
        const std::string name = keys.front().substr(prefix.size());
        const auto key = sb::keyFromName(name);
        std::string problem;
        // Two keys for one slot leave no way to tell which is meant, so neither is used.
        if (keys.size() > 1) problem = "is stored " + std::to_string(keys.size()) + " times";
        else if (!key) problem = "names no key";
        else if (!keyFitsList(list, *key))
            problem = list == BindingList::Joypad ? "is not a joypad button" : "is not a keyboard key";
        if (!problem.empty()) {
            warnOnce(world, "preferences: \"" + keys.front() + "\": \"" + name + "\" " + problem + "; " +
                                stored[i]->Action + " keeps " + std::string(sb::keyName(stored[i]->key)));
            continue;
        }
        if (stored[i]->key == *key) continue;
        // The copied list still points at the same entries as the original. Replacing the entry,
        // not writing through the pointer, leaves the manager's bindings untouched if the set is
        // dropped below.
        auto copy = std::make_shared<InputControl>(*stored[i]);
        copy->key = *key;
        stored[i] = std::move(copy);
        changed = true;
    }
    if (!changed) return;
    // Checked after the whole list, since two entries that swapped keys would seem to clash
    // halfway through.
    if (auto clash = findClash(stored)) {
        const auto& a = *stored[clash->first];
        const auto& b = *stored[clash->second];
        warnOnce(world, "preferences: the stored " + std::string(bindingListName(list)) + " bindings give " +
                            std::string(sb::keyName(a.key)) + " to both " + a.Action + " and " + b.Action +
                            "; playing with the default " + std::string(bindingListName(list)) + " bindings");
        return;
    }
    controls = std::move(stored);
}

}  // namespace

void applyStoredBindings(sb::World& world, InputManager& manager) {
    applyList(world, BindingList::Keyboard, manager.keyBoardControls);
    applyList(world, BindingList::Joypad, manager.joypadControls);
}

void storeBinding(BindingList list, const InputControls& controls, size_t index) {
    if (index >= controls.size() || !controls[index]) return;
    const std::string prefix = slotPrefix(bindingSlotName(list, controls, index));
    const std::string wanted = prefix + std::string(sb::keyName(controls[index]->key));
    sb::Preferences& prefs = sb::Preferences::get();
    // With "Punch=U" stored and the entry now on I, the U key goes before "Punch=I" is written.
    for (const std::string& key : storedKeysWith(prefix))
        if (key != wanted) prefs.deleteKey(key);
    prefs.setInt(wanted, 1);
}

void forgetStoredBindings(BindingList list) {
    for (const std::string& key : storedKeysWith(std::string(kPrefix) + std::string(bindingListName(list)) + "."))
        sb::Preferences::get().deleteKey(key);
}

InputControls defaultBindings(BindingList list) {
    auto tmpl = sb::Resources::load<sb::ObjectTemplate>("InputManager");
    if (!tmpl) return {};
    for (const sb::ProtoComponent& c : tmpl->root().components)
        if (const auto* m = dynamic_cast<const InputManager*>(c.instance.get()))
            return list == BindingList::Keyboard ? m->keyBoardControls : m->joypadControls;
    return {};
}

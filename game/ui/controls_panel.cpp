/*
 * Shows key bindings as rows and rebinds them. onEnable builds the rows once and opens the
 * keyboard list. Choosing a row calls BeginCapture, which suspends the input manager; update then
 * waits for a key, takeKey applies and stores it, and endCapture closes the wait. The manager is
 * resumed by update once the keys are let go, or by onDisable. order_ maps a row to its entry in
 * the binding list, so buildRows has to fill it before refresh can write the rows.
 */
#include "game/ui/controls_panel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object_template.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/frame/input_manager.h"
#include "game/frame/stored_bindings.h"

[[maybe_unused]] static const auto controlsPanelType = sb::registerComponent<ControlsPanel>("ControlsPanel")
                                                           .answers("ShowKeyboard", &ControlsPanel::ShowKeyboard)
                                                           .answers("ShowJoypad", &ControlsPanel::ShowJoypad)
                                                           .answers("EditTouchLayout", &ControlsPanel::EditTouchLayout)
                                                           .answers("ResetBindings", &ControlsPanel::ResetBindings)
                                                           .answers("Back", &ControlsPanel::Back);

namespace {

// Changes only the text shown; the entry's Action string stays as it is for matching and storing.
std::string actionLabel(const std::string& action) {
    if (action == "Defend") return "Defend (hold)";
    if (action == "Submit" || action == "Cancel") return action + " (menus)";
    return action;
}

std::string chooseHint(BindingList list) {
    return list == BindingList::Keyboard ? "Choose an action, then press its new key."
                                         : "Choose an action, then press its new button.";
}

sb::ui::Text* textAt(sb::SceneObject& row, std::string_view path) {
    sb::SceneObject* o = row.find(path);
    return o ? o->get<sb::ui::Text>() : nullptr;
}

// Accepts null, so link can be called for tabs and buttons that content left unset.
sb::ui::Selectable* selectableOf(sb::SceneObject* o) { return o ? o->get<sb::ui::Button>() : nullptr; }

void link(sb::SceneObject* from, sb::SceneObject* up, sb::SceneObject* down, sb::SceneObject* left, sb::SceneObject* right) {
    auto* s = selectableOf(from);
    if (!s) return;
    // In explicit mode the four neighbours set here are the ones used, and a null one leads
    // nowhere.
    s->navigation.mode = sb::ui::NavigationMode::Explicit;
    s->navigation.selectOnUp = up;
    s->navigation.selectOnDown = down;
    s->navigation.selectOnLeft = left;
    s->navigation.selectOnRight = right;
}

}  // namespace

InputManager* ControlsPanel::manager() { return world().findActive<InputManager>(); }

// Returns a reference to the live list, so changes made through it reach the manager directly.
// Without a manager the panel's own copy is used, filled with the defaults the first time it is
// found empty.
InputControls& ControlsPanel::controls(BindingList list) {
    if (InputManager* m = manager()) return list == BindingList::Keyboard ? m->keyBoardControls : m->joypadControls;
    InputControls& own = fallback_[list == BindingList::Keyboard ? 0 : 1];
    if (own.empty()) own = defaultBindings(list);
    return own;
}

void ControlsPanel::onEnable() {
    if (!built_) {
        built_ = true;
        buildRows(BindingList::Keyboard);
        buildRows(BindingList::Joypad);
    }
    if (page) page->setActive(true);
    if (layoutEditor) layoutEditor->setActive(false);
    show(BindingList::Keyboard);
}

void ControlsPanel::onDisable() {
    // update no longer runs once the panel is disabled, so a pending wait or hold is dropped and
    // the manager resumed here.
    capture_.reset();
    holdUntilReleased_ = false;
    if (InputManager* m = manager()) m->setSuspended(false);
}

void ControlsPanel::buildRows(BindingList list) {
    sb::SceneObject* parent = list == BindingList::Keyboard ? keyboardRows.get() : joypadRows.get();
    if (!parent || !rowTemplate) {
        sb::logError("ControlsPanel on '", object().path(), "': no row template or no place for the ",
                     bindingListName(list), " rows; that list is not shown");
        return;
    }
    const InputControls& list_ = controls(list);
    // Rows go in the order of the action list (fighting first), an action's keys together.
    std::vector<size_t>& order = order_[list == BindingList::Keyboard ? 0 : 1];
    order.clear();
    for (size_t i = 0; i < list_.size(); ++i) order.push_back(i);
    // An action missing from kInputActions, or an empty entry, ranks past the end and sorts last.
    // The stable sort keeps entries of equal rank in list order.
    auto rank = [&](size_t i) {
        const std::string& a = list_[i] ? list_[i]->Action : std::string();
        return std::find(kInputActions.begin(), kInputActions.end(), a) - kInputActions.begin();
    };
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return rank(a) < rank(b); });
    // Rounds up, so the left column takes the odd row: 9 entries give 5 on the left and 4 on the
    // right.
    const size_t perColumn = (list_.size() + 1) / 2;
    std::vector<sb::SceneObject*> rows;
    for (size_t i = 0; i < list_.size(); ++i) {
        const size_t entry = order[i];
        sb::SceneObject* row = sb::instantiate(world(), *rowTemplate.get(), parent);
        row->setName("Row" + std::to_string(i));
        auto& rect = sb::ui::RectTransform::of(*row);
        const float column = i < perColumn ? -0.5f : 0.5f;
        const size_t r = i % perColumn;
        rect.setAnchors({0.5f, 1}, {0.5f, 1});
        rect.pivot = {0.5f, 1};
        // With the default sizes, row 7 of 9 is third in the right column and lands at x 290, y
        // -88.
        rect.anchoredPosition = {column * columnSpacing, -float(r) * (rowHeight + rowGap)};
        // The listener captures the entry's index in the binding list, not the row's number, since
        // sorting can make them differ.
        if (auto* button = row->get<sb::ui::Button>())
            button->onClick.addListener([this, list, entry] {
                if (capture_ && capture_->list == list && capture_->index == entry) endCapture(chooseHint(list));
                else BeginCapture(list, entry);
            });
        rows.push_back(row);
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        const size_t r = i % perColumn;
        const bool left = i < perColumn;
        // The top row of the left column leads up to the keyboard tab, that of the right column to
        // the joypad tab.
        sb::SceneObject* up = r == 0 ? (left ? keyboardTab.get() : joypadTab.get()) : rows[i - 1];
        // The second test catches the end of a shorter right column: with 9 rows, row 8 is only
        // fourth in its column but still has no row below.
        sb::SceneObject* down = r + 1 == perColumn || i + 1 == rows.size() ? (left ? resetButton.get() : backButton.get())
                                                                             : rows[i + 1];
        // With 9 rows, row 4 has no partner on the right, so it leads to the last row, 8.
        sb::SceneObject* across = left ? (i + perColumn < rows.size() ? rows[i + perColumn] : rows.back()) : rows[i - perColumn];
        link(rows[i], up, down, left ? nullptr : across, left ? across : nullptr);
    }
}

void ControlsPanel::show(BindingList list) {
    shown_ = list;
    // A wait belongs to the list that was showing, so it is given up before the other one appears.
    if (capture_) endCapture(chooseHint(list));
    if (keyboardRows) keyboardRows->setActive(list == BindingList::Keyboard);
    if (joypadRows) joypadRows->setActive(list == BindingList::Joypad);
    for (auto [tab, lit] : {std::pair{keyboardTab.get(), list == BindingList::Keyboard},
                            std::pair{joypadTab.get(), list == BindingList::Joypad}})
        if (sb::SceneObject* mark = tab ? tab->find("Lit") : nullptr) mark->setActive(lit);
    // Keys and joypads step from the tabs into the shown list and back out of it.
    sb::SceneObject* rows = list == BindingList::Keyboard ? keyboardRows.get() : joypadRows.get();
    sb::SceneObject* first = rows && !rows->children().empty() ? rows->children().front() : nullptr;
    // The bottom of the left column, matching the split in buildRows: index 4 for both 9 and 10
    // rows. This counts on the container holding just the rows, in the order they were built.
    sb::SceneObject* last = rows && !rows->children().empty() ? rows->children()[(rows->children().size() - 1) / 2] : nullptr;
    sb::SceneObject* lastRight = rows && !rows->children().empty() ? rows->children().back() : nullptr;
    // Left and right run in a ring through the three tabs, and the Reset and Back buttons lead to
    // each other.
    link(keyboardTab.get(), nullptr, first, touchTab.get(), joypadTab.get());
    link(joypadTab.get(), nullptr, first, keyboardTab.get(), touchTab.get());
    link(touchTab.get(), nullptr, first, joypadTab.get(), keyboardTab.get());
    link(resetButton.get(), last, nullptr, backButton.get(), backButton.get());
    link(backButton.get(), lastRight, nullptr, resetButton.get(), resetButton.get());
    refresh();
    hint(chooseHint(list));
}

void ControlsPanel::refresh() {
    for (BindingList list : {BindingList::Keyboard, BindingList::Joypad}) {
        sb::SceneObject* rows = list == BindingList::Keyboard ? keyboardRows.get() : joypadRows.get();
        if (!rows) continue;
        const InputControls& entries = controls(list);
        const std::vector<size_t>& order = order_[list == BindingList::Keyboard ? 0 : 1];
        // Child r of the container is taken to be row r. The bounds checks skip rows whose entry
        // is gone if the list has become shorter since the rows were built.
        for (size_t r = 0; r < rows->children().size() && r < order.size(); ++r) {
            const size_t i = order[r];
            if (i >= entries.size()) continue;
            sb::SceneObject& row = *rows->children()[r];
            const bool waiting = capture_ && capture_->list == list && capture_->index == i;
            if (auto* t = textAt(row, "Action")) t->setText(entries[i] ? actionLabel(entries[i]->Action) : "");
            if (auto* t = textAt(row, "Key/Label")) {
                t->setText(waiting ? (list == BindingList::Keyboard ? "press a key" : "press a button")
                                   : entries[i] ? keyLabel(entries[i]->key) : "");
                t->setColor(waiting ? waitingColor : keyColor);
            }
        }
    }
}

// An index out of range or an empty entry is ignored. Calling this during another wait replaces it
// and restarts the time limit.
void ControlsPanel::BeginCapture(BindingList list, size_t index) {
    const InputControls& entries = controls(list);
    if (index >= entries.size() || !entries[index]) return;
    capture_ = Capture{list, index, time().frameCount, time().realtimeSinceStartup};
    if (InputManager* m = manager()) m->setSuspended(true);
    hint(std::string(list == BindingList::Keyboard ? "Press the new key for " : "Press the new button for ") +
         entries[index]->Action + ". Esc cancels.");
    refresh();
}

void ControlsPanel::update() {
    const sb::Input& input = sb::Input::of(world());
    if (holdUntilReleased_) {
        bool held = false;
        // Keys released in this very frame count as held too, which delays the manager's return by
        // one more frame.
        for (int k = int(sb::Key::A); k < int(sb::Key::Count) && !held; ++k)
            held = input.getKey(sb::Key(k)) || input.getKeyUp(sb::Key(k));
        // A frame with no key down and none let go: the manager would hear nothing of it.
        if (!held) {
            holdUntilReleased_ = false;
            if (InputManager* m = manager()) m->setSuspended(false);
        }
    }
    if (!capture_) return;
    // Measured in real time, so the limit also runs out while game time stands still.
    if (time().realtimeSinceStartup - capture_->started > captureSeconds) {
        endCapture("No key came; nothing changed. " + chooseHint(capture_->list));
        return;
    }
    if (time().frameCount == capture_->frame) return;
    // If several keys go down in the same frame, the one that comes first in the Key enumeration
    // is taken.
    for (int k = int(sb::Key::A); k < int(sb::Key::Count); ++k)
        if (input.getKeyDown(sb::Key(k))) {
            takeKey(sb::Key(k));
            return;
        }
}

void ControlsPanel::takeKey(sb::Key key) {
    // A copy, because endCapture resets capture_ while the list and index are still of use.
    const Capture c = *capture_;
    InputControls& entries = controls(c.list);
    const std::string action = entries[c.index]->Action;
    // Tested before anything else, so Escape gives up the wait and cannot be bound from this
    // panel.
    if (key == sb::Key::Escape) {
        endCapture(chooseHint(c.list));
        return;
    }
    // A key from the wrong device leaves the wait open for another try, but the time limit still
    // counts from when the row was chosen.
    if (!keyFitsList(c.list, key)) {
        hint(keyLabel(key) + (c.list == BindingList::Keyboard ? " is a joypad button: press a key for "
                                                              : " is a key: press a joypad button for ") +
             action + ". Esc cancels.");
        return;
    }
    const RebindResult r = rebind(c.list, entries, c.index, key);
    // A refused key ends the wait with the reason as the hint, and nothing is stored.
    if (!r.done) {
        endCapture(r.refusal + ".");
        return;
    }
    storeBinding(c.list, entries, c.index);
    std::string swapped;
    // Entries that gave up their key have changed as well, so they are stored too; otherwise the
    // store would disagree with the list. The hint names them, in the form "Defend: X; Submit
    // takes Y."
    for (size_t j : r.swapped) {
        storeBinding(c.list, entries, j);
        swapped += (swapped.empty() ? "; " : ", ") + entries[j]->Action + " takes " + keyLabel(entries[j]->key);
    }
    endCapture(action + ": " + keyLabel(key) + swapped + ".");
}

void ControlsPanel::endCapture(const std::string& text) {
    capture_.reset();
    // The manager hears keys again once the one just pressed is let go.
    holdUntilReleased_ = true;
    // Has to follow the reset of capture_, or the row would go on showing its waiting text and
    // colour.
    refresh();
    hint(text);
}

void ControlsPanel::hint(const std::string& text) {
    if (hintText) hintText->setText(text);
}

void ControlsPanel::ShowKeyboard() { show(BindingList::Keyboard); }
void ControlsPanel::ShowJoypad() { show(BindingList::Joypad); }

void ControlsPanel::EditTouchLayout() {
    // Done before the check for an editor, so a wait is given up even if there is nothing to open.
    if (capture_) endCapture(chooseHint(shown_));
    if (!layoutEditor) {
        sb::logError("ControlsPanel on '", object().path(), "': no touch layout editor to open");
        return;
    }
    // onEnable reverses these two switches, so the panel opens on its page the next time.
    if (page) page->setActive(false);
    layoutEditor->setActive(true);
}

void ControlsPanel::ResetBindings() {
    if (capture_) endCapture("");
    // Affects only the list now shown. Both the stored keys and the live list are reset, so the
    // change is seen at once and still holds after the bindings are next loaded.
    forgetStoredBindings(shown_);
    // The rows and order_ are not rebuilt, so the default list needs its entries at the same
    // indexes as the list the rows were made from.
    controls(shown_) = defaultBindings(shown_);
    refresh();
    hint(std::string(shown_ == BindingList::Keyboard ? "Keyboard" : "Joypad") + " keys are back to the defaults.");
}

void ControlsPanel::Back() { object().setActive(false); }

/*
 * Turns pointer and selection events into a tint, and finds the neighbour that a move key should
 * select. Handlers store flags and call applyState, which asks state for the one state that wins
 * and tints the graphic. Selection belongs to the event system: this code requests it through
 * setSelected, while hasSelection_ follows OnSelect and OnDeselect. Those requests outside OnMove
 * are skipped while a selection change is already running.
 */
#include "engine/ui/selectable.h"

#include "engine/core/world.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace sb::ui {

Graphic* Selectable::graphic() const { return targetGraphic ? targetGraphic.get() : get<Graphic>(); }

void Selectable::onEnable() {
    // onDisable cleared the flag, so it is read back from the event system here; without one, the
    // flag keeps its value.
    if (auto* es = EventSystem::current(world())) hasSelection_ = es->selected() == &object();
    applyState();
}

void Selectable::onDisable() {
    pointerDown_ = pointerInside_ = hasSelection_ = false;
    // The tint is put back by hand, since applyState would still choose the disabled colour for a
    // widget that is not interactable.
    if (Graphic* g = graphic(); g && transition == Transition::ColorTint) g->setTint(colors.normalColor);
}

RectTransform& Selectable::rectTransform() const { return RectTransform::of(object()); }

void Selectable::setInteractable(bool on) {
    if (interactable_ == on) return;
    // Set before the deselection below, so a callback that reaches applyState already sees
    // Disabled.
    interactable_ = on;
    if (!on) {
        // pointerInside_ is kept, so a widget made interactable again under the pointer can show
        // Highlighted at once.
        pointerDown_ = false;
        if (auto* es = EventSystem::current(world()); es && es->selected() == &object() && !es->alreadySelecting())
            es->setSelected(nullptr);
    }
    applyState();
}

// The order of the tests is the priority. Pressed comes before Selected because a press normally
// selects the widget too, which would otherwise hide the pressed colour. A selected widget under
// the pointer shows Selected, not Highlighted.
SelectionState Selectable::state() const {
    if (!interactable_) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::applyState() {
    if (transition != Transition::ColorTint) return;
    Graphic* g = graphic();
    if (!g) return;
    Color c = colors.normalColor;
    switch (state()) {
    case SelectionState::Normal: c = colors.normalColor; break;
    case SelectionState::Highlighted: c = colors.highlightedColor; break;
    case SelectionState::Pressed: c = colors.pressedColor; break;
    case SelectionState::Selected: c = colors.selectedColor; break;
    case SelectionState::Disabled: c = colors.disabledColor; break;
    }
    g->setTint(c * colors.colorMultiplier);
}

void Selectable::select() {
    if (auto* es = EventSystem::current(world()); es && !es->alreadySelecting()) es->setSelected(&object());
}

Selectable* Selectable::findSelectable(MoveDirection dir) const {
    auto explicitTarget = [](const ObjectRef& r) -> Selectable* { return r ? r->get<Selectable>() : nullptr; };
    // Explicit targets are returned without a check that they are interactable, and an empty
    // reference gives null rather than falling back to the search.
    if (navigation.mode == NavigationMode::Explicit) {
        switch (dir) {
        case MoveDirection::Up: return explicitTarget(navigation.selectOnUp);
        case MoveDirection::Down: return explicitTarget(navigation.selectOnDown);
        case MoveDirection::Left: return explicitTarget(navigation.selectOnLeft);
        case MoveDirection::Right: return explicitTarget(navigation.selectOnRight);
        case MoveDirection::None: return nullptr;
        }
    }
    if (dir == MoveDirection::None || navigation.mode == NavigationMode::None) return nullptr;
    bool horizontal = dir == MoveDirection::Left || dir == MoveDirection::Right;
    if (horizontal && navigation.mode == NavigationMode::Vertical) return nullptr;
    if (!horizontal && navigation.mode == NavigationMode::Horizontal) return nullptr;

    // On screen, where y runs down.
    Vec2 d = dir == MoveDirection::Left ? Vec2{-1, 0} : dir == MoveDirection::Right ? Vec2{1, 0}
           : dir == MoveDirection::Up   ? Vec2{0, -1} : Vec2{0, 1};
    // From the edge of this widget facing the direction, prefer candidates that lie
    // straight ahead and close: score = along / distance squared.
    Rect own = rectTransform().outputBounds();
    // The midpoint of the facing edge: a widget 100 wide centred at x = 200 searches to the right
    // from x = 250.
    Vec2 from = own.center() + Vec2{d.x * own.width * 0.5f, d.y * own.height * 0.5f};
    Selectable* best = nullptr;
    float bestScore = 0;
    for (Selectable* s : world().findAllActive<Selectable>()) {
        // A widget with mode None cannot be reached by the search, just as it cannot start one.
        if (s == this || !s->isInteractable() || s->navigation.mode == NavigationMode::None) continue;
        Vec2 to = s->rectTransform().outputBounds().center() - from;
        float along = Vec2::dot(d, to);
        // Skips what lies behind or exactly sideways. It also leaves out a zero distance, which
        // the division below could not take.
        if (along <= 0) continue;
        // Straight ahead at 50 scores 50 / 2500 = 0.02. At 100 ahead, or at 50 ahead and 50 aside,
        // the score is 0.01, so being off line costs as much as being further away.
        float score = along / to.sqrLength();
        // On equal scores the first one found stays.
        if (score > bestScore) {
            bestScore = score;
            best = s;
        }
    }
    return best;
}

Selectable* Selectable::findSelectableOnUp() const { return findSelectable(MoveDirection::Up); }
Selectable* Selectable::findSelectableOnDown() const { return findSelectable(MoveDirection::Down); }
Selectable* Selectable::findSelectableOnLeft() const { return findSelectable(MoveDirection::Left); }
Selectable* Selectable::findSelectableOnRight() const { return findSelectable(MoveDirection::Right); }

void Selectable::OnPointerDown(PointerEventData& e) {
    if (!isInteractable()) return;
    // Mode None keeps a press from taking the selection, but the press is still shown.
    if (navigation.mode != NavigationMode::None && e.eventSystem && !e.eventSystem->alreadySelecting())
        e.eventSystem->setSelected(&object(), &e);
    pointerDown_ = true;
    applyState();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown_ = false;
    applyState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    // Recorded even when not interactable; state decides whether it shows.
    pointerInside_ = true;
    applyState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    applyState();
}

void Selectable::OnSelect(BaseEventData&) {
    hasSelection_ = true;
    applyState();
}

void Selectable::OnDeselect(BaseEventData&) {
    hasSelection_ = false;
    applyState();
}

void Selectable::OnMove(AxisEventData& e) {
    // Without a usable neighbour the selection stays where it is.
    Selectable* next = findSelectable(e.moveDir);
    if (next && next->isActiveAndEnabled() && e.eventSystem) e.eventSystem->setSelected(&next->object(), &e);
}

}  // namespace sb::ui

#include "game/ui/ui_button_events.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/audio/global_audio_player.h"
#include "game/frame/input_manager.h"
#include "game/ui/ui_selection_frame.h"

[[maybe_unused]] static const auto uiButtonEventsType = registerSceneLoader<UIButtonEvents>("UIButtonEvents");

namespace {

constexpr double kSilentAfterOpen = 0.1;  // s of real time: the selection made as a menu opens plays no sound
constexpr float kStickTilt = 0.5f;        // how far the stick leans before it counts as a direction
constexpr float kFrameMargin = 8;         // interface units from the button's edge to the frame's outside
const sb::Color kFrameColor{1.0f, 0.9f, 0.66f, 1};

bool isDirection(const std::string& a) { return a == "Up" || a == "Down" || a == "Left" || a == "Right"; }

sb::ui::MoveDirection moveDirection(const std::string& a) {
    if (a == "Up") return sb::ui::MoveDirection::Up;
    if (a == "Down") return sb::ui::MoveDirection::Down;
    if (a == "Left") return sb::ui::MoveDirection::Left;
    return sb::ui::MoveDirection::Right;
}

UISelectionFrame* frameOf(sb::SceneObject& button) {
    for (sb::SceneObject* c : button.children())
        if (auto* f = c->get<UISelectionFrame>()) return f;
    return nullptr;
}

}  // namespace

void UIButtonEvents::awake() {
    if (frameOf(object())) return;
    // Every navigable button shows its selection the same way without content for it;
    // content may bring its own frame child to tune it.
    sb::SceneObject* f = world().create("SelectionFrame", &object());
    auto& r = sb::ui::RectTransform::of(*f);
    r.stretchToParent();
    r.sizeDelta = {2 * kFrameMargin, 2 * kFrameMargin};
    auto* frame = f->add<UISelectionFrame>();
    frame->setColor(kFrameColor);
    frame->setRaycastTarget(false);
    f->setActive(false);
}

void UIButtonEvents::onEnable() {
    menuOpenTime_ = time().realtimeSinceStartup;
    static uint64_t enables = 0;
    enableOrder_ = ++enables;
    InputManager::onInputEvent(world()).subscribe(this, &UIButtonEvents::OnInputEvent);
    InputManager::onDirectionInputEvent(world()).subscribe(this, &UIButtonEvents::OnDirectionInputEvent);
    if (!inputManager) inputManager = world().findActive<InputManager>();
    if (pressOnBack) addBackPressTarget(world(), this);
    if (selectOnStart) select();
    showSelected(isSelected());
}

void UIButtonEvents::onDisable() {
    InputManager::onInputEvent(world()).unsubscribe(this);
    InputManager::onDirectionInputEvent(world()).unsubscribe(this);
    removeBackPressTarget(world(), this);
    stickDirection_.clear();
    pendingSelection_ = nullptr;
    showSelected(false);
}

void UIButtonEvents::update() {
    // With keys or a joypad a menu always has a selection to move; by touch nothing is
    // selected for the player.
    if (!selectOnStart || (inputManager && inputManager->inputType == INPUTTYPE::TOUCHSCREEN)) return;
    sb::ui::EventSystem* es = eventSystem();
    if (!es) return;
    // A button of a screen hidden meanwhile counts as no selection.
    sb::SceneObject* s = es->selected();
    if (s && s->activeInHierarchy()) return;
    // Of two screens shown, the one opened last (a confirmation over a menu) takes it.
    for (UIButtonEvents* other : world().findAllActive<UIButtonEvents>())
        if (other->selectOnStart && other->isActiveAndEnabled() && other->enableOrder_ > enableOrder_) return;
    select();
}

void UIButtonEvents::OnInputEvent(const std::string& action, BUTTONSTATE buttonState) {
    if (buttonState != BUTTONSTATE::PRESS) return;
    if (action == "Cancel") {
        if (pressOnBack && topBackPressTarget(world()) == this && claimBackPress(world())) OnBackPress();
        return;
    }
    if (!isSelected()) return;
    if (action == "Submit") {
        // The sound first: the press may close this button's menu before OnSubmit reaches it.
        PlaySFX(SFXOnButtonPress);
        submitting_ = true;
        if (sb::ui::EventSystem* es = eventSystem()) es->submit();
        submitting_ = false;
    } else if (isDirection(action)) {
        Navigate(action);
    }
}

void UIButtonEvents::OnDirectionInputEvent(sb::Vec2 dir, bool) {
    if (!inputManager || inputManager->inputType != INPUTTYPE::JOYPAD) return;
    std::string d;
    if (std::abs(dir.x) >= std::abs(dir.y)) {
        if (dir.x >= kStickTilt) d = "Right";
        else if (dir.x <= -kStickTilt) d = "Left";
    } else {
        if (dir.y >= kStickTilt) d = "Up";
        else if (dir.y <= -kStickTilt) d = "Down";
    }
    // One step per lean: the stick goes back to the centre (or to another side) first.
    if (d == stickDirection_) return;
    stickDirection_ = d;
    if (!d.empty() && isSelected()) Navigate(d);
}

void UIButtonEvents::Navigate(const std::string& direction) {
    // A step still waiting for its frame is where the next one starts: with slow frames
    // presses come in frames back to back, and none may be lost.
    sb::SceneObject* from = pendingSelection_ ? pendingSelection_.get() : &object();
    auto* selectable = from->get<sb::ui::Selectable>();
    if (!selectable) return;
    // Neighbours are found on screen: place a menu that opened since the last paint.
    sb::ui::UiSystem::of(world()).refreshLayout();
    sb::ui::Selectable* next = selectable->findSelectable(moveDirection(direction));
    if (!next) return;
    // A frame later, so the neighbour does not take this same press as its own.
    pendingSelection_ = &next->object();
    stopRoutine("SelectNext");
    startRoutine(SelectNextFrame(), "SelectNext");
}

sb::Routine UIButtonEvents::SelectNextFrame() {
    co_await sb::nextFrame();
    sb::ObjectRef next = pendingSelection_;
    pendingSelection_ = nullptr;
    sb::ui::EventSystem* es = eventSystem();
    if (es && next && next->activeInHierarchy() && !es->alreadySelecting()) es->setSelected(next.get());
}

void UIButtonEvents::OnSelect(sb::ui::BaseEventData&) {
    showSelected(true);
    if (sb::longerThan(time().realtimeSinceStartup - menuOpenTime_, kSilentAfterOpen)) PlaySFX(SFXOnButtonSelect);
}

void UIButtonEvents::OnDeselect(sb::ui::BaseEventData&) { showSelected(false); }

void UIButtonEvents::OnSubmit(sb::ui::BaseEventData&) {
    if (!submitting_) PlaySFX(SFXOnButtonPress);
}

void UIButtonEvents::OnPointerDown(sb::ui::PointerEventData&) { PlaySFX(SFXOnButtonPress); }

void UIButtonEvents::OnBackPress() {
    PlaySFX(SFXOnButtonPress);
    if (auto* button = get<sb::ui::Button>()) button->press();
    else sb::logError("UIButtonEvents on '", object().path(), "': pressOnBack is set but there is no Button to press");
}

bool UIButtonEvents::isSelected() const {
    sb::ui::EventSystem* es = eventSystem();
    return es && es->selected() == &object();
}

void UIButtonEvents::select() {
    sb::ui::EventSystem* es = eventSystem();
    if (es && !es->alreadySelecting()) es->setSelected(&object());
}

void UIButtonEvents::PlaySFX(const std::string& name) const {
    if (!name.empty()) GlobalAudioPlayer::of(world()).PlaySFX(name);
}

sb::ui::EventSystem* UIButtonEvents::eventSystem() const { return sb::ui::EventSystem::current(world()); }

void UIButtonEvents::showSelected(bool on) {
    if (UISelectionFrame* f = frameOf(object())) f->object().setActive(on);
    const float s = on ? selectedScale : 1.0f;
    object().setLocalScale({s, s, 1});
}

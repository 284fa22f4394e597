#include "game/ui/touch_layout_editor.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/component_kind.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/frame/stored_touch_layout.h"
#include "game/frame/ui_touch_layout.h"

[[maybe_unused]] static const auto touchLayoutEditorType = sb::registerComponent<TouchLayoutEditor>("TouchLayoutEditor")
                                                               .answers("Grow", &TouchLayoutEditor::Grow)
                                                               .answers("Shrink", &TouchLayoutEditor::Shrink)
                                                               .answers("NextPiece", &TouchLayoutEditor::NextPiece)
                                                               .answers("ResetLayout", &TouchLayoutEditor::ResetLayout)
                                                               .answers("Done", &TouchLayoutEditor::Done);

namespace {
const char* kHowTo = "Drag a control to move it. Pinch, or use - and +, to resize it.";
}

// The controls live in the kept interface, hidden in the menus: found wherever they are.
UITouchLayout* TouchLayoutEditor::findLayout() const {
    UITouchLayout* found = nullptr;
    world().forEachObject([&](sb::SceneObject& o) {
        if (!found) found = o.get<UITouchLayout>();
    });
    return found;
}

void TouchLayoutEditor::onEnable() {
    fingers_.clear();
    dragging_ = -1;
    pinchStart_.reset();
    UITouchLayout* controls = findLayout();
    if (!controls) {
        sb::logError("TouchLayoutEditor on '", object().path(), "': no touch controls with a UITouchLayout; nothing to edit");
        layout_.clear();
        defaults_.clear();
    } else {
        canvas_ = controls->canvasSize();
        defaults_ = controls->defaultLayout();
        layout_ = controls->currentLayout();
    }
    chosen_ = 0;
    show();
    hint(kHowTo);
}

void TouchLayoutEditor::onDisable() {
    fingers_.clear();
    dragging_ = -1;
    pinchStart_.reset();
}

sb::Vec2 TouchLayoutEditor::toCanvas(sb::Vec2 p) const {
    const auto* rect = sb::ui::findKind<sb::ui::RectTransform>(object());
    const sb::ui::Canvas* canvas = rect ? rect->canvas() : nullptr;
    const float k = canvas ? canvas->scale() : 1;
    return {p.x / k, canvas_.y - p.y / k};
}

void TouchLayoutEditor::show() {
    if (!pieces) return;
    for (sb::SceneObject* child : pieces->children()) {
        int index = -1;
        for (size_t i = 0; i < layout_.size(); ++i)
            if (layout_[i].name == child->name()) index = int(i);
        child->setActive(index >= 0);
        if (index < 0) continue;
        auto& rect = sb::ui::RectTransform::of(*child);
        rect.setAnchors({0, 0}, {0, 0});
        rect.pivot = {0.5f, 0.5f};
        rect.anchoredPosition = layout_[index].centre;
        rect.sizeDelta = {layout_[index].size, layout_[index].size};
        if (auto* image = child->get<sb::ui::Image>()) image->setColor(index == chosen_ ? chosenColor : pieceColor);
    }
}

void TouchLayoutEditor::hint(const std::string& text) {
    if (hintText) hintText->setText(text);
}

void TouchLayoutEditor::resizeChosen(float size) {
    if (chosen_ >= int(layout_.size())) return;
    const float home = defaults_[chosen_].size;
    UITouchLayout* controls = findLayout();
    const float lo = home * (controls ? controls->minScale : 0.75f), hi = home * (controls ? controls->maxScale : 1.5f);
    if (!resizePiece(layout_, chosen_, size, lo, hi, canvas_))
        hint(layout_[chosen_].name + " has no room to grow there: move it first.");
    else if (size > hi + 0.01f || size < lo - 0.01f)
        hint(layout_[chosen_].name + (size > hi ? " is as big as it goes." : " is as small as it goes."));
    else
        hint(kHowTo);
    show();
}

void TouchLayoutEditor::Grow() {
    if (chosen_ < int(layout_.size())) resizeChosen(layout_[chosen_].size * sizeStep);
}

void TouchLayoutEditor::Shrink() {
    if (chosen_ < int(layout_.size())) resizeChosen(layout_[chosen_].size / sizeStep);
}

void TouchLayoutEditor::NextPiece() {
    if (layout_.empty()) return;
    chosen_ = (chosen_ + 1) % int(layout_.size());
    hint(layout_[chosen_].name + " chosen.");
    show();
}

void TouchLayoutEditor::ResetLayout() {
    layout_ = defaults_;
    hint("Back to the standard layout. Done keeps it.");
    show();
}

void TouchLayoutEditor::Done() {
    if (UITouchLayout* controls = findLayout(); controls && !layout_.empty()) {
        const AspectClass aspect = aspectClassOf(canvas_);
        // The standard layout is stored as no layout, so later content changes reach it.
        bool standard = true;
        for (size_t i = 0; i < layout_.size(); ++i)
            standard = standard && (layout_[i].centre - defaults_[i].centre).length() < 0.5f &&
                       std::abs(layout_[i].size - defaults_[i].size) < 0.5f;
        if (standard) forgetTouchLayout(aspect);
        else storeTouchLayout(aspect, layout_, canvas_);
        controls->reload();
    }
    object().setActive(false);
    if (returnTo) returnTo->setActive(true);
}

void TouchLayoutEditor::OnPointerDown(sb::ui::PointerEventData& e) {
    const sb::Vec2 at = toCanvas(e.position);
    fingers_[e.pointerId] = at;
    if (fingers_.size() == 2 && dragging_ >= 0 && chosen_ < int(layout_.size())) {
        // A second finger: pinch the piece the first one holds.
        pinchStart_ = (fingers_.begin()->second - std::next(fingers_.begin())->second).length();
        pinchSize_ = layout_[chosen_].size;
        return;
    }
    if (fingers_.size() != 1) return;
    for (size_t i = 0; i < layout_.size(); ++i)
        if ((layout_[i].centre - at).length() <= layout_[i].size * 0.5f) {
            chosen_ = int(i);
            dragging_ = e.pointerId;
            grabOffset_ = layout_[i].centre - at;
            hint(layout_[i].name + " chosen.");
            show();
            return;
        }
}

void TouchLayoutEditor::OnInitializePotentialDrag(sb::ui::PointerEventData& e) { e.useDragThreshold = false; }

void TouchLayoutEditor::OnDrag(sb::ui::PointerEventData& e) {
    auto finger = fingers_.find(e.pointerId);
    if (finger == fingers_.end()) return;
    finger->second = toCanvas(e.position);
    if (pinchStart_ && fingers_.size() == 2) {
        const float now = (fingers_.begin()->second - std::next(fingers_.begin())->second).length();
        if (*pinchStart_ > 1) resizeChosen(pinchSize_ * now / *pinchStart_);
        return;
    }
    if (e.pointerId != dragging_ || chosen_ >= int(layout_.size())) return;
    movePiece(layout_, chosen_, finger->second + grabOffset_, canvas_);
    show();
}

void TouchLayoutEditor::OnPointerUp(sb::ui::PointerEventData& e) {
    fingers_.erase(e.pointerId);
    if (e.pointerId == dragging_) dragging_ = -1;
    if (fingers_.size() < 2) pinchStart_.reset();
    // The finger left after a pinch drags again from where it is.
    if (dragging_ < 0 && fingers_.size() == 1 && chosen_ < int(layout_.size())) {
        dragging_ = fingers_.begin()->first;
        grabOffset_ = layout_[chosen_].centre - fingers_.begin()->second;
    }
}

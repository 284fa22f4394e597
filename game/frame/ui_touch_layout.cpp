/*
 * Moves and scales touch controls to the places a stored layout gives them, and measures where
 * they stand in canvas units. lateUpdate loads the layout on its first run, after reload and when
 * the canvas size changes, then hands it to place, which corrects the controls that are off.
 * findControls records home positions and scales, which goHome restores and the defaults are
 * measured from, so it has to run before anything is moved. placed_ tells whether controls may be
 * away from home.
 */
#include "game/frame/ui_touch_layout.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/component_kind.h"
#include "engine/ui/rect_transform.h"
#include "game/frame/ui_button.h"
#include "game/frame/ui_joystick.h"
#include "game/frame/ui_touch_size.h"

[[maybe_unused]] static const auto uiTouchLayoutType = sb::registerComponent<UITouchLayout>("UITouchLayout");

namespace {

constexpr float kPlaced = 0.01f;  // interface units a control may be off before it is placed again

// A control's disc in interface units from the canvas's bottom-left corner.
TouchPiece discOf(const sb::ui::RectTransform& r) {
    const sb::ui::Canvas* canvas = r.canvas();
    const float k = canvas ? canvas->scale() : 1;
    const float height = canvas ? canvas->size().y : 0;
    const sb::ui::Rect b = r.outputBounds();  // window pixels, y down
    TouchPiece p;
    p.centre = {(b.x + b.width * 0.5f) / k, height - (b.y + b.height * 0.5f) / k};
    p.size = std::min(b.width, b.height) / k;
    return p;
}

// Interface units of the canvas per unit of the element's parent.
float parentUnit(const sb::ui::RectTransform& r) {
    const sb::SceneObject* parent = r.object().parent();
    const auto* pr = parent ? sb::ui::findKind<sb::ui::RectTransform>(*parent) : nullptr;
    if (!pr || !(pr->width() > 0)) return 1;
    const sb::ui::Canvas* canvas = pr->canvas();
    return pr->outputBounds().width / (canvas ? canvas->scale() : 1) / pr->width();
}

}  // namespace

// Runs once, so controls added later are not picked up, and the raw rect pointers kept here need
// the controls to outlive this component's use of them. Buttons with an empty actionDown are left
// out, as that string is the name a stored piece is matched by.
void UITouchLayout::findControls() {
    if (found_) return;
    found_ = true;
    auto add = [&](sb::Component& c, std::string name) {
        if (auto* rect = sb::ui::findKind<sb::ui::RectTransform>(c.object()))
            controls_.push_back({{std::move(name), {}, 0}, rect, rect->anchoredPosition, c.object().localScale()});
    };
    for (UIJoystick* stick : object().getAllInChildren<UIJoystick>(true)) add(*stick, "Stick");
    for (UIButton* button : object().getAllInChildren<UIButton>(true))
        if (!button->actionDown.empty()) add(*button, button->actionDown);
}

// The thumb-size growth runs only while the controls are shown; the editor may ask
// for their places from a menu where they are hidden.
void UITouchLayout::growGroups() {
    for (UITouchSize* size : object().getAllInChildren<UITouchSize>(true)) {
        const float s = size->neededScale();
        const sb::Vec3 now = size->object().localScale();
        if (now.x != s || now.y != s) size->object().setLocalScale({s, s, now.z});
    }
}

sb::Vec2 UITouchLayout::canvasSize() const {
    const auto* rect = sb::ui::findKind<sb::ui::RectTransform>(object());
    const sb::ui::Canvas* canvas = rect ? rect->canvas() : nullptr;
    return canvas ? canvas->size() : sb::Vec2{};
}

TouchPieces UITouchLayout::measure() const {
    TouchPieces pieces;
    for (const Control& c : controls_) {
        TouchPiece p = discOf(*c.rect);
        p.name = c.piece.name;
        pieces.push_back(p);
    }
    return pieces;
}

// Undoes both position and scale, since place changes both.
void UITouchLayout::goHome() {
    for (Control& c : controls_) {
        c.rect->anchoredPosition = c.homePosition;
        c.rect->object().setLocalScale(c.homeScale);
    }
}

TouchPieces UITouchLayout::defaultLayout() {
    findControls();
    growGroups();
    // Nothing has been moved yet, so the controls can be measured where they are.
    if (!placed_) return measure();
    goHome();
    TouchPieces pieces = measure();
    // Cleared because the controls are home now; place sets it again only if stored_ holds a
    // layout.
    placed_ = false;
    place(stored_);
    return pieces;
}

TouchPieces UITouchLayout::currentLayout() {
    findControls();
    growGroups();
    if (placed_) place(stored_);
    return measure();
}

void UITouchLayout::place(const std::optional<TouchPieces>& pieces) {
    findControls();
    if (!pieces) {
        if (placed_) goHome();
        placed_ = false;
        return;
    }
    for (Control& c : controls_) {
        const TouchPiece* want = nullptr;
        // The search does not stop at a match, so the last of several pieces with the same name
        // wins. A control without a piece stays as it is.
        for (const TouchPiece& p : *pieces)
            if (p.name == c.piece.name) want = &p;
        if (!want) continue;
        TouchPiece now = discOf(*c.rect);
        // The size test also keeps the division below from dividing by zero. A control 60 across
        // that should be 90 gets its local scale multiplied by 1.5.
        if (now.size > 0 && std::fabs(now.size - want->size) > kPlaced) {
            const sb::Vec3 s = c.rect->object().localScale();
            const float k = want->size / now.size;
            c.rect->object().setLocalScale({s.x * k, s.y * k, s.z});
            // Scaling can shift the centre when the pivot is elsewhere, so the offset is taken
            // from a fresh measurement.
            now = discOf(*c.rect);
        }
        const sb::Vec2 off = want->centre - now.centre;
        if (off.length() > kPlaced) c.rect->anchoredPosition += off / parentUnit(*c.rect);
    }
    placed_ = true;
}

void UITouchLayout::lateUpdate() {
    const sb::Vec2 canvas = canvasSize();
    // A new canvas size can change the aspect class and the defaults, so the layout is loaded
    // again.
    if (!loaded_ || !(canvas == loadedFor_)) {
        loaded_ = true;
        loadedFor_ = canvas;
        findControls();
        // Defaults are measured at home, so read them before placing anything.
        const TouchPieces defaults = defaultLayout();
        stored_ = loadTouchLayout(world(), aspectClassOf(canvas), defaults, canvas, {minScale, maxScale});
    }
    // placed_ matters when a reload finds nothing stored: place then gets no pieces and sends the
    // controls home.
    if (stored_ || placed_) place(stored_);
}

#pragma once
// On the touch controls: places the stick and each button where the player's stored
// layout for this shape of screen puts them (see stored_touch_layout.h), by moving and
// scaling them within their groups, so each group's thumb-size growth still applies.
// With nothing stored it leaves every control where content put it.
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/frame/stored_touch_layout.h"
#include "game/frame/touch_layout.h"

namespace sb::ui { class RectTransform; }

class UITouchLayout : public sb::Component {
public:
    float minScale = 0.75f;  // smallest a control may be made, share of its default size
    float maxScale = 1.5f;   // largest, share of its default size

    template <class Visit> void fields(Visit& v) {
        v("minScale", minScale);
        if (!(minScale > 0 && minScale <= 1)) v.reject("minScale", "a number above 0 and at most 1");
        v("maxScale", maxScale);
        if (!(maxScale >= 1)) v.reject("maxScale", "a number of at least 1");
    }

    void onEnable() override { reload(); }
    void lateUpdate() override;

    // The controls as content places them, and as they are now; interface units.
    TouchPieces defaultLayout();
    TouchPieces currentLayout();
    sb::Vec2 canvasSize() const;
    // Reads the store again (after the layout editor saved or reset).
    void reload() { loaded_ = false; }
    // Places the controls as `pieces` say, or back home for none.
    void place(const std::optional<TouchPieces>& pieces);

private:
    struct Control {
        TouchPiece piece;  // name only
        sb::ui::RectTransform* rect = nullptr;
        sb::Vec2 homePosition;  // content's anchored position
        sb::Vec3 homeScale;
    };
    void findControls();
    void growGroups();
    void goHome();
    TouchPieces measure() const;

    std::vector<Control> controls_;
    bool found_ = false;
    bool loaded_ = false;
    bool placed_ = false;
    sb::Vec2 loadedFor_;
    std::optional<TouchPieces> stored_;
};

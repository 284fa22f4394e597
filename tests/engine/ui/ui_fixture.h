#pragma once
// A world with a 1280x720 screen, an overlay canvas and an event system.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace uitest {

using namespace sb::ui;

inline void expectNear(sb::Vec2 got, sb::Vec2 want, float tolerance = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
}

inline void expectRect(const sb::ui::Rect& got, const sb::ui::Rect& want, float tolerance = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.width, want.width, tolerance);
    EXPECT_NEAR(got.height, want.height, tolerance);
}

struct UiWorld {
    sb::World world;
    sb::SceneObject* root = nullptr;
    sb::ui::Canvas* canvas = nullptr;
    sb::ui::EventSystem* events = nullptr;

    explicit UiWorld(sb::Vec2 screen = {1280, 720}) {
        sb::ui::UiSystem::of(world).setScreenSize(screen);
        root = world.create("UI");
        canvas = root->add<sb::ui::Canvas>();
        events = world.create("EventSystem")->add<sb::ui::EventSystem>();
    }

    sb::ui::UiSystem& ui() { return sb::ui::UiSystem::of(world); }

    // An element at `position` (centre anchors, centre pivot) of `size`, with an image.
    sb::SceneObject* box(const std::string& name, sb::Vec2 position, sb::Vec2 size, sb::SceneObject* parent = nullptr) {
        sb::SceneObject* o = world.create(name, parent ? parent : root);
        auto& r = sb::ui::RectTransform::of(*o);
        r.anchoredPosition = position;
        r.sizeDelta = size;
        o->add<sb::ui::Image>();
        return o;
    }

    // Window point (top-left origin, y down) of a canvas position (centre origin, y up) at scale 1.
    static sb::Vec2 at(float x, float y) { return {640 + x, 360 - y}; }

    void tap(int id, sb::Vec2 p) {
        events->pointerDown(id, p);
        events->pointerUp(id, p);
    }
};

}  // namespace uitest

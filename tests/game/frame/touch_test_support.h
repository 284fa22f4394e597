#pragma once
// A 1280x720 overlay canvas with its event system, a touch-mode input manager and a
// listener, and window points for canvas positions, for driving touch controls as a
// finger would.
#include <string>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/frame/input_manager.h"
#include "tests/game/frame/input_test_support.h"

namespace touchtest {

constexpr float kFrame = 1.0f / 60.0f;

struct TouchWorld {
    sb::World world;
    sb::SceneObject* canvas = nullptr;
    sb::ui::EventSystem* events = nullptr;
    InputManager* manager = nullptr;

    explicit TouchWorld(sb::Vec2 screen = {1280, 720}) {
        sb::ui::UiSystem::of(world).setScreenSize(screen);
        canvas = world.create("UI");
        canvas->add<sb::ui::Canvas>();
        events = world.create("EventSystem")->add<sb::ui::EventSystem>();
        manager = world.create("InputManager")->add<InputManager>();
    }

    // An element centred at `position` (canvas units from the centre, y up) with an image.
    sb::SceneObject* element(const std::string& name, sb::Vec2 position, sb::Vec2 size, sb::SceneObject* parent = nullptr) {
        sb::SceneObject* o = world.create(name, parent ? parent : canvas);
        auto& r = sb::ui::RectTransform::of(*o);
        r.anchoredPosition = position;
        r.sizeDelta = size;
        o->add<sb::ui::Image>();
        return o;
    }

    // The window point (top-left origin, y down) of a canvas position at scale 1.
    static sb::Vec2 at(sb::Vec2 p) { return {640 + p.x, 360 - p.y}; }
};

}  // namespace touchtest

#pragma once
// A finger down and up on the middle of an interface object, through the world's event
// system, after a fresh layout so the object's bounds are where it is drawn.
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace sb::test {

inline void tapOn(sb::World& world, sb::SceneObject& target) {
    auto& interface = sb::ui::UiSystem::of(world);
    interface.refreshLayout();
    sb::ui::EventSystem* events = interface.eventSystem();
    ASSERT_TRUE(events);
    sb::Vec2 p = sb::ui::RectTransform::of(target).outputBounds().center();
    events->pointerDown(1, p);
    events->pointerUp(1, p);
}

}  // namespace sb::test

/*
 * Finds an element by its path, asks where its centre lies on the screen and delivers the press
 * and the release there in one call, so no pointer stays down afterwards.
 */
#include "game/autoplay/element_tap.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/element_point.h"

bool tapElement(sb::World& world, sb::Input& input, const std::string& path, int pointer) {
    sb::SceneObject* o = world.find(path);
    sb::Vec2 at;
    std::string why;
    if (!o || !sb::ui::elementScreenPoint(*o, {}, at, why)) return false;
    input.apply(sb::DeviceEvent::pointerEvent(sb::DeviceEvent::Type::PointerDown, pointer, at));
    input.apply(sb::DeviceEvent::pointerEvent(sb::DeviceEvent::Type::PointerUp, pointer, at));
    return true;
}

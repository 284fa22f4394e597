/*
 * Shifts the referenced object at a trigger entry: an offset of 20 with Right (-1) moves it by -20
 * along x.
 */
#include "game/units/tiling_floor_trigger.h"

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"

[[maybe_unused]] static const auto tilingFloorTriggerType = sb::registerComponent<TilingFloorTrigger>("TilingFloorTrigger");

void TilingFloorTrigger::onTriggerEnter(sb::Collider&) {
    if (sb::SceneObject* floor = ObjectToMove.get())
        floor->translate({MoveOffset * float(dirValue(MoveDirection)), 0, 0});
}

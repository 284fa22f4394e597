/*
 * Turns the vehicle toward its target at each update and sets it 0.05 units short of it, however
 * far apart they were; when already nearer, it stays put.
 */
#include "game/units/vehicles_control.h"

#include "engine/core/component_registry.h"
#include "engine/core/math.h"

[[maybe_unused]] static const auto vehiclesControlType = sb::registerComponent<VehiclesControl>("VehiclesControl");

void VehiclesControl::update() {
    if (!target) return;
    sb::SceneObject& self = object();
    const sb::Vec3 goal = target->position();
    self.lookAt(goal);
    self.setPosition(sb::Vec3::moveTowards(goal, self.position(), kTrail));
}

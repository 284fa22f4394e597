/*
 * Registers the component that holds a unit's state by name.
 */
#include "game/units/unit_state.h"

#include "engine/core/component_registry.h"

[[maybe_unused]] static const auto unitStateType = sb::registerComponent<UnitState>("UnitState");

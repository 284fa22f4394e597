/*
 * Schedules the removal by its registered message name; the delay is read once in start, so later
 * changes to LifeTime have no effect.
 */
#include "game/audio/time_to_live.h"

#include "engine/core/component_registry.h"
#include "engine/core/world.h"

[[maybe_unused]] static const auto timeToLiveType =
    sb::registerComponent<TimeToLive>("TimeToLive").answers("DestroyGO", &TimeToLive::DestroyGO);

void TimeToLive::start() { invoke("DestroyGO", LifeTime); }

void TimeToLive::DestroyGO() { world().destroy(&object()); }

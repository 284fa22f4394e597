/*
 * Keeps one roster pointer per world in a service slot, which does not own the roster.
 */
#include "game/units/enemy_roster.h"

#include <memory>

#include "engine/core/world.h"

namespace {

struct RosterSlot { EnemyRoster* roster = nullptr; };

}  // namespace

EnemyRoster* EnemyRoster::find(const sb::World& world) {
    const RosterSlot* slot = world.service<RosterSlot>();
    return slot ? slot->roster : nullptr;
}

void EnemyRoster::provide(sb::World& world, EnemyRoster* roster) {
    if (auto* slot = world.service<RosterSlot>()) {
        // Reuses the existing slot; providing null here makes find() return none again.
        slot->roster = roster;
        return;
    }
    world.setService(std::make_unique<RosterSlot>()).roster = roster;
}

/*
 * Fills an empty list with the objects tagged "Player".
 */
#include "game/units/pickup_players.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

void findPickupPlayers(sb::World& world, std::vector<sb::ObjectRef>& players) {
    // Keeps repeated calls from adding the same players twice.
    if (!players.empty()) return;
    for (sb::SceneObject* p : world.findWithTag("Player")) players.emplace_back(p);
}

#pragma once
// The players a pickup watches: every scene object tagged "Player". A pickup placed with
// the level may wake before the player is spawned, so an empty list is looked up again.
#include <vector>

#include "engine/core/ref.h"

namespace sb { class World; }

void findPickupPlayers(sb::World& world, std::vector<sb::ObjectRef>& players);

#pragma once
// What the player's side needs of the enemies in play, answered by the enemies'
// registry above this floor. It makes itself the world's roster when it is made, so
// before the first enemy starts there is none.
#include <optional>
#include <span>

#include "engine/core/ref.h"
#include "game/units/unit_state.h"

namespace sb {
class SceneObject;
class World;
}  // namespace sb

class EnemyRoster {
public:
    virtual ~EnemyRoster() = default;

    // The enemies in play, in registration order; an entry reads as none once its
    // enemy is destroyed.
    virtual std::span<const sb::ObjectRef> ActiveEnemies() const = 0;
    // The state of an enemy's AI; none when the object has no enemy AI.
    virtual std::optional<UNITSTATE> EnemyState(const sb::SceneObject& enemy) const = 0;
    // Stops every enemy's AI and forgets them.
    virtual void PlayerHasDied() = 0;

    // The world's roster, or none.
    static EnemyRoster* find(const sb::World& world);
    // Makes `roster` the world's roster; it must outlive its use or be replaced.
    static void provide(sb::World& world, EnemyRoster* roster);
};

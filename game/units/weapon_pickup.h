#pragma once
// A weapon lying in the level. It tells a player who comes within range ("ItemInRange")
// and who leaves it ("ItemOutOfRange"); the player's pickup answers with "OnPickup",
// which hands the weapon over and removes this object.
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/units/weapon.h"

class WeaponPickup : public sb::Component {
public:
    Weapon weapon;                     // handed to the player
    std::string SFX;                   // sound name played when taken
    sb::TemplateRef pickupEffect;      // made where the pickup was
    float pickUpRange = 1;             // units from the player's position
    std::vector<sb::ObjectRef> Players;  // everything tagged "Player"
    sb::ObjectRef playerinRange;       // the player told to be in range

    template <class Visit> void fields(Visit& v) {
        v("weapon", weapon);
        v("SFX", SFX);
        v("pickupEffect", pickupEffect);
        v("pickUpRange", pickUpRange);
        v("Players", Players);
        v("playerinRange", playerinRange);
    }

    void start() override;
    void lateUpdate() override;

    void OnPickup(sb::SceneObject* player);
    void GiveWeaponToPlayer(sb::SceneObject* player);
};

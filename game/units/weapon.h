#pragma once
// A weapon the player carries: the attack it swings. Owned by its pickup until the
// player takes it, then by the player. Only the attack is here so far; wear, breaking
// and the hand model come with the pickups.
#include "game/units/damage_object.h"

struct Weapon {
    DamageObject damageObject;

    template <class Visit> void fields(Visit& v) { v("damageObject", damageObject); }
};

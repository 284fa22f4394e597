#pragma once
// A weapon the player carries: the attack it swings, how it wears out and what is left
// when it breaks. Owned by its pickup until the player takes it, then by the player.
#include <span>
#include <string>

#include "engine/core/asset.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/units/damage_object.h"

namespace sb { class World; }

enum class DEGENERATETYPE {
    DEGENERATEONUSE = 0,  // every swing uses it up by one
    DEGENERATEONHIT = 1,  // only swings that hit something do
};

inline std::span<const sb::EnumEntry> enumNames(DEGENERATETYPE*) {
    static constexpr sb::EnumEntry e[] = {{"DEGENERATEONUSE", 0}, {"DEGENERATEONHIT", 1}};
    return e;
}

struct Weapon {
    std::string weaponName;            // for people; the game does not read it
    sb::TemplateRef playerHandPrefab;  // what the player holds
    sb::ObjectRef handInstance;        // the copy of playerHandPrefab in the hand once equipped
    sb::TemplateRef WeaponEndState;    // the remnant left where it breaks; may be unset
    int timesToUse = 1;                // uses left, 0..1000
    DEGENERATETYPE degenerateType = DEGENERATETYPE::DEGENERATEONUSE;
    DamageObject damageObject;         // the swing
    std::string useSound;              // sound names; empty plays none
    std::string breakSound;

    template <class Visit> void fields(Visit& v) {
        v("weaponName", weaponName);
        v("playerHandPrefab", playerHandPrefab);
        v("handInstance", handInstance);
        v("WeaponEndState", WeaponEndState);
        v("timesToUse", timesToUse);
        v("degenerateType", degenerateType);
        v("damageObject", damageObject);
        v("useSound", useSound);
        v("breakSound", breakSound);
    }

    void useWeapon();
    // A swing that hit something damageable.
    void onHitSomething();
    // The remnant, at the hand's copy or at `fallback` when the weapon was held unseen;
    // none without WeaponEndState.
    sb::SceneObject* BreakWeapon(sb::World& world, sb::Vec3 fallback) const;
};

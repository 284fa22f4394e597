#pragma once
// One attack: what it does to the target and how its hit box sits. The attack lists of
// the player, the enemies and the weapons are content made of these; the attacker
// writes itself into `inflictor` before handing its record to a target.
#include <string>

#include "engine/anim/clip.h"
#include "engine/core/asset.h"
#include "engine/core/ref.h"

struct DamageObject {
    std::string animTrigger;       // starts the attack's animation
    int damage = 0;                // hit points taken from the target
    float duration = 1.0f;         // s from the attack's start until the attacker is ready again
    float comboResetTime = 0.5f;   // s after `duration` in which the next input continues a combo
    float forwardForce = 0;        // push along the attacker's facing at the start; only when > 0
    float knockBackForce = 0;      // push on the target away from the attacker
    std::string hitSFX;            // sound played at the target on a hit
    bool knockDown = false;
    bool slowMotionEffect = false;
    bool DefenceOverride = false;  // cannot be defended
    bool isGroundAttack = false;   // aimed at a unit lying on the ground
    sb::AssetRef<sb::AnimationClip> animationClip;
    float animationSpeed = 1.0f;
    float CollSize = 0;            // units: edge length of the hit box
    float collDistance = 0;        // units in front of the attacker, along its facing
    float collHeight = 0;          // units above the attacker's origin
    float hitTime = 0;             // s into the attack, as authored; informative only
    sb::ObjectRef inflictor;       // the attacker

    DamageObject() = default;
    DamageObject(int damage, sb::SceneObject* inflictor) : damage(damage), inflictor(inflictor) {}

    template <class Visit> void fields(Visit& v) {
        v("animTrigger", animTrigger);
        v("damage", damage);
        v("duration", duration);
        v("comboResetTime", comboResetTime);
        v("forwardForce", forwardForce);
        v("knockBackForce", knockBackForce);
        v("hitSFX", hitSFX);
        v("knockDown", knockDown);
        v("slowMotionEffect", slowMotionEffect);
        v("DefenceOverride", DefenceOverride);
        v("isGroundAttack", isGroundAttack);
        v("animationClip", animationClip);
        v("animationSpeed", animationSpeed);
        v("CollSize", CollSize);
        v("collDistance", collDistance);
        v("collHeight", collHeight);
        v("hitTime", hitTime);
        v("inflictor", inflictor);
    }
};

// Anything an attack can reach. Implemented by components, so attackers find it with
// `object->get<IDamagable>()` on whatever their hit test found.
class IDamagable {
public:
    virtual ~IDamagable() = default;
    virtual void Hit(const DamageObject& d) = 0;
};

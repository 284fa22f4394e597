#pragma once
// The bridge between a unit's logic and its animation content. It sits on the unit's
// model (a child of the unit's root) next to the sb::Animator: the logic sets
// parameters, asks for effects, pushes and the death flicker through it, and the
// model's animation events reach the unit's combat logic on the root through it.
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/object_template.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/units/unit_state.h"
#include "game/units/weapon.h"

// What the animation events of the player's model reach on the player's root;
// the player's combat component implements it.
class IPlayerCombat {
public:
    virtual ~IPlayerCombat() = default;
    virtual void Ready() = 0;
    virtual void CheckForHit() = 0;
    // The node the weapon in hand hangs on, which projectiles leave from; may be none.
    virtual sb::SceneObject* WeaponBone() const = 0;
    // Which way the player's attacks go, which projectiles fly along.
    virtual DIRECTION CombatDirection() const = 0;
    // The weapon in hand, whose attack a projectile carries; none without one.
    virtual Weapon* GetCurrentWeapon() const = 0;
};

// The same for an enemy's root; the enemy's AI implements it.
class IEnemyCombat {
public:
    virtual ~IEnemyCombat() = default;
    virtual void Ready() = 0;
    virtual void CheckForHit() = 0;
};

class UnitAnimator : public sb::Component {
public:
    // Kept in step by the unit's logic; the push routine goes along it. Reset at creation.
    DIRECTION currentDirection = DIRECTION::Right;
    sb::TemplateRef DustEffectLand;
    sb::TemplateRef DustEffectJump;
    sb::TemplateRef HitEffect;
    sb::TemplateRef DefendEffect;
    sb::Ref<sb::Animator> animator;  // the one on this object unless set
    bool isplayer = false;           // the root is tagged "Player"; worked out at creation

    template <class Visit> void fields(Visit& v) {
        v("currentDirection", currentDirection);
        v("DustEffectLand", DustEffectLand);
        v("DustEffectJump", DustEffectJump);
        v("HitEffect", HitEffect);
        v("DefendEffect", DefendEffect);
        v("animator", animator);
        v("isplayer", isplayer);
    }

    void awake() override;

    void SetAnimatorTrigger(const std::string& triggerName);
    void SetAnimatorBool(const std::string& name, bool state);
    void SetAnimatorFloat(const std::string& name, float value);
    void SetDirection(DIRECTION dir) { currentDirection = dir; }

    // Animation events.
    void Ready();
    void Check4Hit();
    void PlaySFX(const std::string& sfxName);
    void CamShake(float intensity);
    void SpawnProjectile(const std::string& name);

    // Copies of the effect templates above the model; none when the template is unset.
    // The effects remove themselves.
    sb::SceneObject* ShowHitEffect();
    sb::SceneObject* ShowDefendEffect();
    sb::SceneObject* ShowDustEffectLand();
    sb::SceneObject* ShowDustEffectJump();

    // A short push of the unit along currentDirection (backwards when negative), fading
    // from `force` over about 0.14 s; several may run at once.
    void AddForce(float force);
    // Blinks every renderer of the unit for 2 s after the delay, then destroys the whole unit.
    void FlickerCoroutine(float delayBeforeStart);

private:
    sb::Routine AddForceRoutine(float force);
    sb::Routine Flicker(float delayBeforeStart);
    sb::SceneObject* ShowEffect(const sb::TemplateRef& effect, float height);
    // The unit's root: the model's parent.
    sb::SceneObject* unit() const;
};

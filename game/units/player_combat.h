#pragma once
// The player's fighting: punch and kick combos, running, ground and jump attacks, and
// their hit tests; defending, taking hits, being knocked down and dying. It shares the
// root with UnitState, HealthSystem and PlayerMovement; the model child carries the
// UnitAnimator whose animation events call CheckForHit and Ready.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/layer_mask_field.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/collider.h"
#include "game/frame/input_manager.h"
#include "game/units/damage_object.h"
#include "game/units/unit_animator.h"
#include "game/units/unit_state.h"
#include "game/units/weapon.h"

class PlayerCombat : public sb::Component, public IDamagable, public IPlayerCombat {
public:
    sb::ObjectRef weaponBone;                  // node of the model the weapon in hand hangs on
    sb::Ref<UnitAnimator> animator;            // in the children unless set
    sb::Ref<UnitState> playerState;            // on this object unless set
    sb::Ref<sb::PhysicsBody> rb;               // on this object unless set
    float hitZRange = 2;                       // units: depth of the attack box
    int attackNum = -1;                        // entry of the combo used last; -1 no chain
    std::vector<DamageObject> PunchCombo;
    std::vector<DamageObject> KickCombo;
    DamageObject JumpKickData;                 // any attack button in the air
    DamageObject GroundPunchData;              // on a downed enemy
    DamageObject GroundKickData;
    DamageObject RunningPunch;
    DamageObject RunningKick;
    std::shared_ptr<DamageObject> lastAttack;  // the attack in progress or the last one; none before the first
    bool blockAttacksFromBehind = false;
    bool comboContinueOnHit = true;            // a combo goes on only after a blow that hit
    bool resetComboChainOnChangeCombo = false; // switching between punch and kick restarts the chain
    bool invulnerableDuringJump = false;
    float hitRecoveryTime = 0.4f;              // s in HIT before Ready
    float hitThreshold = 0.2f;                 // least s between two accepted hits
    float hitKnockBackForce = 1.5f;            // push of a blocked hit
    float GroundAttackDistance = 1.5f;         // units: reach of attacks on a downed enemy
    int knockdownHitCount = 3;                 // quick hits that knock the player down
    float KnockdownTimeout = 0;                // s lying on the ground
    float KnockdownUpForce = 5;                // units/s upward when knocked down
    float KnockbackForce = 4;                  // units/s backward when knocked down
    float KnockdownStandUpTime = 0.8f;         // s of standing up
    std::string knockdownVoiceSFX;             // sound names; empty plays none
    std::string hitVoiceSFX;
    std::string deathVoiceSFX;
    std::string defenceHitSFX;
    std::string dropSFX;
    DIRECTION currentDirection = DIRECTION(0); // none until the first horizontal input
    sb::ObjectRef itemInRange;                 // pickup the player stands at
    std::shared_ptr<Weapon> currentWeapon;     // weapon in hand
    bool continuePunchCombo = false;           // a punch is queued for Ready
    bool continueKickCombo = false;            // a kick is queued for Ready
    double lastAttackTime = 0;                 // game time the last attack started, s
    bool targetHit = false;                    // the last hit test found something damageable
    int hitKnockDownCount = 0;                 // hits counted toward a knockdown
    int hitKnockDownResetTime = 2;             // whole s of quiet that restart the count
    double LastHitTime = 0;                    // game time of the last unblocked hit, s
    bool isDead = false;                       // set once at death
    int EnemyLayer = 0;                        // layer numbers, worked out at start
    int DestroyableObjectLayer = 0;
    int EnvironmentLayer = 0;
    sb::LayerMaskField HitLayerMask;           // enemy and destroyable layers, set at start
    bool isGrounded = false;                   // the animator's "isGrounded", copied every frame
    sb::Vec3 fixedVelocity;                    // units/s waiting for the next fixed step
    bool updateVelocity = false;               // fixedVelocity is waiting
    std::string lastAttackInput;               // "Punch", "Kick" or "WeaponAttack"
    DIRECTION lastAttackDirection = DIRECTION(0);  // facing when the last attack started
    std::vector<UNITSTATE> AttackStates = {UNITSTATE::IDLE,    UNITSTATE::WALK,  UNITSTATE::RUN,
                                           UNITSTATE::JUMPING, UNITSTATE::PUNCH, UNITSTATE::KICK,
                                           UNITSTATE::DEFEND};
    std::vector<UNITSTATE> HitableStates = {UNITSTATE::DEFEND, UNITSTATE::HIT,   UNITSTATE::IDLE,
                                            UNITSTATE::LAND,   UNITSTATE::PUNCH, UNITSTATE::KICK,
                                            UNITSTATE::THROW,  UNITSTATE::WALK,  UNITSTATE::RUN,
                                            UNITSTATE::GROUNDKICK, UNITSTATE::GROUNDPUNCH};
    std::vector<UNITSTATE> DefendStates = {UNITSTATE::IDLE, UNITSTATE::DEFEND, UNITSTATE::WALK, UNITSTATE::RUN};
    std::vector<UNITSTATE> MovementStates = {UNITSTATE::IDLE,    UNITSTATE::WALK,     UNITSTATE::RUN,
                                             UNITSTATE::JUMPING, UNITSTATE::JUMPKICK, UNITSTATE::LAND,
                                             UNITSTATE::DEFEND};
    std::string hitString = "Hit";             // prefix of the HUD's combo counter

    template <class Visit> void fields(Visit& v) {
        v("weaponBone", weaponBone);
        v("animator", animator);
        v("playerState", playerState);
        v("rb", rb);
        v("hitZRange", hitZRange);
        v("attackNum", attackNum);
        v("PunchCombo", PunchCombo);
        v("KickCombo", KickCombo);
        v("JumpKickData", JumpKickData);
        v("GroundPunchData", GroundPunchData);
        v("GroundKickData", GroundKickData);
        v("RunningPunch", RunningPunch);
        v("RunningKick", RunningKick);
        v("lastAttack", lastAttack);
        v("blockAttacksFromBehind", blockAttacksFromBehind);
        v("comboContinueOnHit", comboContinueOnHit);
        v("resetComboChainOnChangeCombo", resetComboChainOnChangeCombo);
        v("invulnerableDuringJump", invulnerableDuringJump);
        v("hitRecoveryTime", hitRecoveryTime);
        v("hitThreshold", hitThreshold);
        v("hitKnockBackForce", hitKnockBackForce);
        v("GroundAttackDistance", GroundAttackDistance);
        v("knockdownHitCount", knockdownHitCount);
        v("KnockdownTimeout", KnockdownTimeout);
        v("KnockdownUpForce", KnockdownUpForce);
        v("KnockbackForce", KnockbackForce);
        v("KnockdownStandUpTime", KnockdownStandUpTime);
        v("knockdownVoiceSFX", knockdownVoiceSFX);
        v("hitVoiceSFX", hitVoiceSFX);
        v("deathVoiceSFX", deathVoiceSFX);
        v("defenceHitSFX", defenceHitSFX);
        v("dropSFX", dropSFX);
        v("currentDirection", currentDirection);
        v("itemInRange", itemInRange);
        v("currentWeapon", currentWeapon);
        v("continuePunchCombo", continuePunchCombo);
        v("continueKickCombo", continueKickCombo);
        v("lastAttackTime", lastAttackTime);
        v("targetHit", targetHit);
        v("hitKnockDownCount", hitKnockDownCount);
        v("hitKnockDownResetTime", hitKnockDownResetTime);
        v("LastHitTime", LastHitTime);
        v("isDead", isDead);
        v("EnemyLayer", EnemyLayer);
        v("DestroyableObjectLayer", DestroyableObjectLayer);
        v("EnvironmentLayer", EnvironmentLayer);
        v("HitLayerMask", HitLayerMask);
        v("isGrounded", isGrounded);
        v("fixedVelocity", fixedVelocity);
        v("updateVelocity", updateVelocity);
        v("lastAttackInput", lastAttackInput);
        v("lastAttackDirection", lastAttackDirection);
        v("AttackStates", AttackStates);
        v("HitableStates", HitableStates);
        v("DefendStates", DefendStates);
        v("MovementStates", MovementStates);
        v("hitString", hitString);
    }

    // The combo counter's whole text ("Hit2") each time a press advances a chain. One
    // event for the world.
    static sb::Event<const std::string&>& OnComboHit(sb::World& world);
    // The player's object, when its death shows the defeat text.
    static sb::Event<sb::SceneObject*>& OnPlayerDefeated(sb::World& world);

    void onEnable() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;
    void lateUpdate() override;
    void onDisable() override;

    void OnInputEvent(const std::string& action, BUTTONSTATE buttonState);
    void OnDirectionInputEvent(sb::Vec2 inputVector, bool doubleTapActive);

    // Attacks.
    void doAttack(const DamageObject& damageObject, UNITSTATE state, const std::string& inputAction);
    void Ready() override;
    void CheckForHit() override;
    sb::Routine JumpKickInProgress();
    bool NearbyEnemyDown();
    bool isFacingTarget(const sb::SceneObject* g) const;
    bool IsGrounded();
    void TurnToDir(DIRECTION dir);
    void SetVelocity(sb::Vec3 velocity);
    sb::SceneObject* WeaponBone() const override;

    // Defence, hits, knockdown and death.
    void Defend(bool defend);
    void Hit(const DamageObject& d) override;
    void UpdateHitCounter();
    void Defend(const DamageObject& d);
    sb::Routine KnockDownSequence(sb::ObjectRef inflictor);
    void Death();
    sb::Routine ReStartLevel();

    // Pickups and weapons.
    void ItemInRange(sb::SceneObject* item);
    void ItemOutOfRange(sb::SceneObject* item);
    void interactWithItem();
    void pickupItem();
    void equipWeapon(const Weapon& weapon);
    void useCurrentWeapon();
    sb::Routine destroyCurrentWeapon(float delay);
    Weapon* GetCurrentWeapon() const override { return currentWeapon.get(); }
    DIRECTION CombatDirection() const override { return currentDirection; }

private:
    static bool inList(const std::vector<UNITSTATE>& list, UNITSTATE s);
    // IDLE without a UnitState.
    UNITSTATE state() const;
    void SetState(UNITSTATE s);
    sb::Animator* modelAnimator() const;
    void SetAnimatorTrigger(const std::string& name);
    void SetAnimatorBool(const std::string& name, bool value);
    void ShakeCamera(float intensity);
    void PlaySFX(const std::string& name, float height);
    // The combo rules (9 and 12 of the input rules) for one chain.
    void ComboPress(const std::vector<DamageObject>& combo, bool queued, UNITSTATE attackState, const char* input);
    // Ready's chaining of a queued entry.
    void ChainNext(const std::vector<DamageObject>& combo, UNITSTATE attackState, const char* input);
    // The colliders in lastAttack's hit box on the side `dir` faces.
    std::vector<sb::Collider*>& OverlapAttackBox(DIRECTION dir);
    // Game time; inside a fixed step, the time of that step.
    double Now() const;

    std::vector<sb::Collider*> hits_;  // reused by the hit tests
};

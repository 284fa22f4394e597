#pragma once
// What every enemy can do: walk toward or away from its target around walls and drops,
// turn, attack through its list of attacks, test its blows, take hits (block, flinch,
// knock-down, ground hit), stand up and go back to idle. It decides nothing: EnemyAI,
// derived from it, chooses the actions every frame.
#include <span>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/fields.h"
#include "engine/core/layer_mask_field.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/resources.h"
#include "engine/core/routine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_body.h"
#include "game/frame/difficulty.h"
#include "game/units/damage_object.h"
#include "game/units/unit_animator.h"
#include "game/units/unit_state.h"

class HealthSystem;
namespace sb { class Physics; }

// The band the target stands in, nearest first.
enum class RANGE { ATTACKRANGE = 0, CLOSERANGE = 1, MIDRANGE = 2, FARRANGE = 3 };

inline std::span<const sb::EnumEntry> enumNames(RANGE*) {
    static constexpr sb::EnumEntry e[] = {
        {"ATTACKRANGE", 0}, {"CLOSERANGE", 1}, {"MIDRANGE", 2}, {"FARRANGE", 3}};
    return e;
}

// What an enemy does outside its attack range; dealt by the enemy manager.
enum class ENEMYTACTIC { ENGAGE = 0, KEEPCLOSEDISTANCE = 1, KEEPMEDIUMDISTANCE = 2, KEEPFARDISTANCE = 3, STANDSTILL = 4 };

inline std::span<const sb::EnumEntry> enumNames(ENEMYTACTIC*) {
    static constexpr sb::EnumEntry e[] = {{"ENGAGE", 0},
                                          {"KEEPCLOSEDISTANCE", 1},
                                          {"KEEPMEDIUMDISTANCE", 2},
                                          {"KEEPFARDISTANCE", 3},
                                          {"STANDSTILL", 4}};
    return e;
}

class EnemyActions : public sb::Component, public IDamagable, public IEnemyCombat {
public:
    sb::ObjectRef target;                      // the unit fought; the object tagged "Player" unless set
    sb::Ref<UnitAnimator> animator;            // on the model child
    sb::Ref<sb::PhysicsBody> rb;               // on this object unless set
    sb::Ref<sb::CapsuleCollider> capsule;      // on this object unless set
    std::vector<DamageObject> AttackList;
    bool PickRandomAttack = false;             // else the list is used in order
    float hitZRange = 2;                       // units: depth of the attack box; half is the depth tolerance of attack range
    float defendChance = 0;                    // percent of hits blocked
    float hitRecoveryTime = 0.4f;              // s in HIT before Ready
    float standUpTime = 1.1f;                  // s from the start of standing up to Ready
    bool canDefendDuringAttack = false;
    bool AttackPlayerAirborne = false;         // else no attack starts while the target jumps
    DamageObject lastAttack;                   // the attack in progress, read by CheckForHit
    int AttackCounter = 0;                     // index of the next attack in AttackList
    bool canHitEnemies = false;
    bool canHitDestroyableObjects = false;
    double lastAttackTime = 0;                 // game time of the last attack or hit taken, s
    bool pickARandomName = false;
    sb::AssetRef<sb::TextAsset> enemyNamesList;  // one name a line; "EnemyNames" unless set
    std::string enemyName;                     // shown by the HUD's enemy bar
    float attackRangeDistance = 1.4f;          // units
    float closeRangeDistance = 2;              // units
    float midRangeDistance = 3;                // units
    float farRangeDistance = 4.5f;             // units
    float RangeMarging = 1;                    // units: dead band when keeping a distance
    float walkSpeed = 1.95f;                   // units/s toward the target
    float walkBackwardSpeed = 1.2f;            // units/s backing away
    float sightDistance = 10;                  // units
    float attackInterval = 1.2f;               // least s between attacks
    float rotationSpeed = 15;                  // radians/s of LookAtTarget
    float lookaheadDistance = 0;               // units ahead the wall and drop probes look
    bool ignoreCliffs = false;                 // walk off edges
    float KnockdownTimeout = 0;                // s lying on the ground
    float KnockdownUpForce = 5;                // units/s upward when knocked down
    float KnockbackForce = 4;                  // units/s backward when knocked down; push of a flinch
    sb::LayerMaskField HitLayerMask;           // set at start from the canHit flags
    sb::LayerMaskField CollisionLayer;         // ground and walls
    bool randomizeValues = true;               // vary speeds and forces per enemy at start
    float zSpreadMultiplier = 2;
    RANGE range = RANGE::ATTACKRANGE;
    ENEMYTACTIC enemyTactic = ENEMYTACTIC::ENGAGE;
    UNITSTATE enemyState = UNITSTATE::IDLE;
    DIRECTION currentDirection = DIRECTION(0);  // none until the first turn
    bool targetSpotted = false;
    bool cliffSpotted = false;                 // result of the last drop probe
    bool wallspotted = false;                  // result of the last wall probe
    bool isGrounded = false;                   // result of the last ground probe
    bool isDead = false;                       // set once at death
    sb::Vec3 moveDirection;                    // of the last walk request
    float distance = 0;                        // units, 3D, to the target
    sb::Vec3 fixedVelocity;                    // units/s waiting for the next fixed step
    bool updateVelocity = false;               // fixedVelocity is waiting
    std::vector<UNITSTATE> NoMovementStates = {UNITSTATE::DEATH,  UNITSTATE::ATTACK, UNITSTATE::DEFEND,
                                               UNITSTATE::GROUNDHIT, UNITSTATE::HIT,  UNITSTATE::IDLE,
                                               UNITSTATE::KNOCKDOWNGROUNDED, UNITSTATE::STANDUP};
    std::vector<UNITSTATE> HitableStates = {UNITSTATE::ATTACK, UNITSTATE::DEFEND,  UNITSTATE::HIT,
                                            UNITSTATE::IDLE,   UNITSTATE::KICK,    UNITSTATE::PUNCH,
                                            UNITSTATE::STANDUP, UNITSTATE::WALK,   UNITSTATE::KNOCKDOWNGROUNDED};
    float ZSpread = 0;                         // units of depth that keep enemies apart
    sb::Vec3 distanceToTarget;                 // target position minus own position
    std::vector<UNITSTATE> defendableStates = {UNITSTATE::IDLE, UNITSTATE::WALK, UNITSTATE::DEFEND};

    template <class Visit> void fields(Visit& v) {
        v("target", target);
        v("animator", animator);
        v("rb", rb);
        v("capsule", capsule);
        v("AttackList", AttackList);
        v("PickRandomAttack", PickRandomAttack);
        v("hitZRange", hitZRange);
        v("defendChance", defendChance);
        v("hitRecoveryTime", hitRecoveryTime);
        v("standUpTime", standUpTime);
        v("canDefendDuringAttack", canDefendDuringAttack);
        v("AttackPlayerAirborne", AttackPlayerAirborne);
        v("lastAttack", lastAttack);
        v("AttackCounter", AttackCounter);
        v("canHitEnemies", canHitEnemies);
        v("canHitDestroyableObjects", canHitDestroyableObjects);
        v("lastAttackTime", lastAttackTime);
        v("pickARandomName", pickARandomName);
        v("enemyNamesList", enemyNamesList);
        v("enemyName", enemyName);
        v("attackRangeDistance", attackRangeDistance);
        v("closeRangeDistance", closeRangeDistance);
        v("midRangeDistance", midRangeDistance);
        v("farRangeDistance", farRangeDistance);
        v("RangeMarging", RangeMarging);
        v("walkSpeed", walkSpeed);
        v("walkBackwardSpeed", walkBackwardSpeed);
        v("sightDistance", sightDistance);
        v("attackInterval", attackInterval);
        v("rotationSpeed", rotationSpeed);
        v("lookaheadDistance", lookaheadDistance);
        v("ignoreCliffs", ignoreCliffs);
        v("KnockdownTimeout", KnockdownTimeout);
        v("KnockdownUpForce", KnockdownUpForce);
        v("KnockbackForce", KnockbackForce);
        v("HitLayerMask", HitLayerMask);
        v("CollisionLayer", CollisionLayer);
        v("randomizeValues", randomizeValues);
        v("zSpreadMultiplier", zSpreadMultiplier);
        v("range", range);
        v("enemyTactic", enemyTactic);
        v("enemyState", enemyState);
        v("currentDirection", currentDirection);
        v("targetSpotted", targetSpotted);
        v("cliffSpotted", cliffSpotted);
        v("wallspotted", wallspotted);
        v("isGrounded", isGrounded);
        v("isDead", isDead);
        v("moveDirection", moveDirection);
        v("distance", distance);
        v("fixedVelocity", fixedVelocity);
        v("updateVelocity", updateVelocity);
        v("NoMovementStates", NoMovementStates);
        v("HitableStates", HitableStates);
        v("ZSpread", ZSpread);
        v("distanceToTarget", distanceToTarget);
        v("defendableStates", defendableStates);
    }

    // The enemy that was destroyed; one event for all enemies of a world. The wave
    // system counts it.
    static sb::Event<sb::SceneObject*>& OnUnitDestroy(sb::World& world);
    // An enemy was knocked down: the HUD shows its banner.
    static sb::Event<sb::SceneObject*>& OnKnockDown(sb::World& world);

    // Called by EnemyAI: at start-up, every fixed step, after every frame's updates.
    void OnStart();
    // Scales health, attack damage and the pause between attacks by a difficulty's row.
    void ApplyDifficulty(const DifficultyLevel& level);
    void OnFixedUpdate();
    void OnLateUpdate();

    void SetVelocity(sb::Vec3 velocity);
    void Move(sb::Vec3 vector, float speed);
    void ATTACK();
    void Hit(const DamageObject& d) override;
    void Defend();
    void CheckForHit() override;
    void Ready() override;
    void KnockDownSequence(sb::SceneObject* inflictor);
    void GroundHit();
    // One frame of approach or retreat.
    void WalkTo(float proximityRange, float movementMargin);
    bool WallSpotted();
    bool PitfallSpotted();
    bool IsGrounded();
    void TurnToDir(DIRECTION dir);
    void LookAtTarget(const sb::SceneObject* t);
    void ShowHitEffectAtPosition(sb::Vec3 pos);
    void SetRandomValues();
    std::string GetRandomName();
    void DestroyUnit();

    // State lists are small; a linear scan beats anything cleverer.
    static bool inList(const std::vector<UNITSTATE>& list, UNITSTATE s);

protected:
    void SetAnimatorTrigger(const std::string& name);
    void SetAnimatorFloat(const std::string& name, float value);
    void SetAnimatorBool(const std::string& name, bool value);
    // Game time; inside a fixed step, the time of that step.
    double Now() const;

private:
    sb::Routine KnockDownRoutine(sb::ObjectRef inflictor);
    sb::Routine GroundHitRoutine();
    // The one place each probe asks physics, so a faster query is a one-line change.
    bool sphereTouches(sb::Vec3 centre, float radius, sb::LayerMask mask);
    bool capsuleTouches(sb::Vec3 a, sb::Vec3 b, float radius, sb::LayerMask mask);
    bool rayHits(sb::Vec3 origin, sb::Vec3 direction, float length, sb::LayerMask mask);
    void boxOverlaps(sb::Vec3 centre, sb::Vec3 halfExtents, sb::LayerMask mask, std::vector<sb::Collider*>& out);

    // The world's, asked for once: every walking enemy probes it several times a frame.
    sb::Physics& physics();

    sb::Physics* physics_ = nullptr;
    sb::Ref<HealthSystem> health_;     // found at start
    std::vector<sb::Collider*> hits_;  // reused by CheckForHit
};

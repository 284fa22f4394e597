/*
 * Runs one enemy's frame: update measures the target into a range band, then AI attacks, walks or
 * waits by that band and the current tactic. start registers the enemy with the EnemyManager and
 * stores its list position, which the delayed SetZSpread turns into a depth offset. The distance
 * fields are shared with the walking code, so GetDistanceToTarget has to run before AI. Death ends
 * the decisions, leaves the manager's list and finishes with DestroyUnit.
 */
#include "game/enemies/enemy_ai.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/object_template.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/audio/global_audio_player.h"
#include "game/enemies/enemy_manager.h"

// "Ready" and "SetZSpread" are also delayed calls; "Death" comes from the HealthSystem.
[[maybe_unused]] static const auto enemyAIType =
    sb::registerComponent<EnemyAI>("EnemyAI")
        .answers("Death", &EnemyAI::Death)
        .answers("Ready", static_cast<void (EnemyAI::*)()>(&EnemyActions::Ready))
        .answers("SetZSpread", &EnemyAI::SetZSpread);

void EnemyAI::start() {
    auto& enemies = EnemyManager::of(world()).enemyList;
    enemies.emplace_back(&object());
    // For now this is the enemy's index in the list, 0 for the first; SetZSpread replaces it with
    // units of depth.
    ZSpread = float(enemies.size()) - 1;
    // By then every enemy woken in the same frame has registered.
    invoke("SetZSpread", 0.1f);
    if (randomizeValues) SetRandomValues();
    OnStart();
}

// Reads ZSpread as an index and overwrites it with a distance, so it may run only once after each
// registration. Indices are centred on zero: three enemies of radius 0.25 with multiplier 2 go
// from 0, 1, 2 to -1, 0, 1.
void EnemyAI::SetZSpread() {
    const float n = float(EnemyManager::of(world()).enemyList.size());
    const float r = capsule ? capsule->radius.get() : 0;
    ZSpread = zSpreadMultiplier * (ZSpread - (n - 1) / 2) * (2 * r);
    if (ZSpread > attackRangeDistance) ZSpread = attackRangeDistance - 0.1f;
}

void EnemyAI::update() {
    // A corpse keeps DEATH and decides nothing.
    if (isDead) return;
    if (!target || !enableAI) {
        Ready();
        return;
    }
    range = GetDistanceToTarget();
    // The frame that first sees the target only sets targetSpotted; decisions begin in the next
    // one. Nothing here clears the flag, so an enemy keeps fighting a target that has moved out of
    // sight.
    if (inList(ActiveAIStates, enemyState) && targetSpotted)
        AI();
    else if (distanceToTarget.length() < sightDistance)
        targetSpotted = true;
}

RANGE EnemyAI::GetDistanceToTarget() {
    const sb::SceneObject* t = target.get();
    if (!t) return RANGE::FARRANGE;
    distanceToTarget = t->position() - object().position();
    distance = distanceToTarget.length();
    const float ax = std::fabs(distanceToTarget.x);
    const float az = std::fabs(distanceToTarget.z);
    // Width and depth are tested apart. With the defaults, a target at x 1, z 0.5 is in attack
    // range, but at x 1, z 1.5 it is too deep for the attack box and counts as close.
    if (ax <= attackRangeDistance) return az < hitZRange / 2 ? RANGE::ATTACKRANGE : RANGE::CLOSERANGE;
    if (ax < midRangeDistance) return RANGE::CLOSERANGE;
    // Uses the full distance: with the defaults, x 4 and z 1 give about 4.1 and mid range, x 4 and
    // z 3 give 5 and far range.
    if (ax > closeRangeDistance && distance < farRangeDistance) return RANGE::MIDRANGE;
    return RANGE::FARRANGE;
}

void EnemyAI::AI() {
    LookAtTarget(target.get());
    if (range == RANGE::ATTACKRANGE && !cliffSpotted) {
        // Every tactic strikes a target that stands in reach.
        if (sb::longerThan(Now() - lastAttackTime, attackInterval))
            ATTACK();
        else
            Ready();
        return;
    }
    // The tactic is read before each test: a walk may change it.
    if (range == RANGE::ATTACKRANGE) {
        if (enemyTactic == ENEMYTACTIC::KEEPCLOSEDISTANCE) WalkTo(closeRangeDistance, 0);
    } else {
        if (enemyTactic == ENEMYTACTIC::ENGAGE) WalkTo(attackRangeDistance, 0);
        if (enemyTactic == ENEMYTACTIC::KEEPCLOSEDISTANCE) WalkTo(closeRangeDistance, RangeMarging);
    }
    if (enemyTactic == ENEMYTACTIC::KEEPMEDIUMDISTANCE) WalkTo(midRangeDistance, RangeMarging);
    if (enemyTactic == ENEMYTACTIC::KEEPFARDISTANCE) WalkTo(farRangeDistance, RangeMarging);
    if (enemyTactic == ENEMYTACTIC::STANDSTILL) Ready();
}

void EnemyAI::Death() {
    // The health component sends "Death" on every subtraction that ends at 0; the enemy
    // dies and is reported once.
    if (isDead) return;
    // A delayed Ready still pending from before would otherwise run on the corpse.
    stopAllRoutines();
    cancelInvokes();
    enableAI = false;
    isDead = true;
    SetAnimatorBool("isDead", true);
    Move(sb::Vec3::zero(), 0);
    // This also deals the tactics again, so a waiting enemy can take over the attacker's place at
    // once.
    EnemyManager::of(world()).RemoveEnemyFromList(&object());
    object().setLayer("Default");
    // Needs the state from before death, which is why enemyState becomes DEATH only further down.
    // An enemy already on the floor gets the ground hit instead of the death trigger.
    if (enemyState == UNITSTATE::KNOCKDOWNGROUNDED)
        GroundHit();
    else
        SetAnimatorTrigger("Death");
    GlobalAudioPlayer::of(world()).PlaySFXAtPosition("EnemyDeath", object().position());
    if (UnitAnimator* a = animator.get()) a->FlickerCoroutine(2);
    enemyState = UNITSTATE::DEATH;
    DestroyUnit();
    if (sb::Random::range(0, 5) < 3 && healthObj)
        sb::instantiate(world(), *healthObj.get(), object().position(), sb::Quat::identity());
}

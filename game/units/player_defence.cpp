// The receiving side of the player's combat: defending, taking and blocking hits, the
// knockdown and stand-up, and death with the way to the game-over screen.
#include <string>

#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "game/audio/global_audio_player.h"
#include "game/frame/screen_flow.h"
#include "game/units/enemy_roster.h"
#include "game/units/health_system.h"
#include "game/units/hit_stop.h"
#include "game/units/player_combat.h"
#include "game/units/player_movement.h"

namespace {

// Hit reactions push by this much, whatever hitKnockBackForce is.
constexpr float kHitPush = 1.5f;
// s from death to the fade, and of the fade.
constexpr float kDeathToFade = 2;
constexpr float kGameOverFade = 1.3f;

}  // namespace

void PlayerCombat::Defend(bool defend) {
    if (!inList(DefendStates, state())) return;
    SetAnimatorBool("Defend", defend);
    if (defend) {
        // Every frame while held: the player stays put and turns at once.
        TurnToDir(currentDirection);
        SetVelocity(sb::Vec3::zero());
        SetState(UNITSTATE::DEFEND);
        SetAnimatorBool("Run", false);
    } else if (state() == UNITSTATE::DEFEND) {
        SetState(UNITSTATE::IDLE);
    }
}

void PlayerCombat::Hit(const DamageObject& d) {
    // No hit yet leaves no threshold to wait for.
    if (LastHitTime > 0 && sb::shorterThan(Now() - LastHitTime, hitThreshold)) return;
    const UNITSTATE s = state();
    if (!inList(HitableStates, s)) return;

    cancelInvokes();
    ShakeCamera(0.1f);
    const sb::SceneObject* inflictor = d.inflictor.get();
    if (s == UNITSTATE::DEFEND && !d.DefenceOverride && (isFacingTarget(inflictor) || blockAttacksFromBehind)) {
        Defend(d);
        return;
    }

    SetAnimatorBool("Defend", false);
    UpdateHitCounter();
    LastHitTime = Now();
    if (UnitAnimator* a = animator.get()) a->ShowHitEffect();
    HitStop::Landed(d.inflictor.get(), object(), d.knockDown);

    if (HealthSystem* health = get<HealthSystem>()) {
        health->SubstractHealth(d.damage);
        // The death ran from inside the subtraction.
        if (health->CurrentHp == 0) return;
    }

    if ((hitKnockDownCount >= knockdownHitCount || !IsGrounded() || d.knockDown) && s != UNITSTATE::KNOCKDOWN) {
        hitKnockDownCount = 0;
        stopRoutine("KnockDownSequence");
        startRoutine(KnockDownSequence(d.inflictor), "KnockDownSequence");
        PlaySFX(d.hitSFX, 1);
        PlaySFX(knockdownVoiceSFX, 1);
        return;
    }

    SetAnimatorTrigger(sb::Random::range(1, 3) == 1 ? "Hit1" : "Hit2");
    SetVelocity(sb::Vec3::zero());
    SetState(UNITSTATE::HIT);
    // Away from the attacker: backwards from one in front, forwards from one behind.
    if (UnitAnimator* a = animator.get()) a->AddForce(isFacingTarget(inflictor) ? -kHitPush : kHitPush);
    PlaySFX(d.hitSFX, 1);
    PlaySFX(hitVoiceSFX, 1);
    invoke("Ready", hitRecoveryTime);
}

void PlayerCombat::UpdateHitCounter() {
    if (sb::shorterThan(Now() - LastHitTime, double(hitKnockDownResetTime)))
        ++hitKnockDownCount;
    else
        hitKnockDownCount = 1;
    LastHitTime = Now();
}

void PlayerCombat::Defend(const DamageObject& d) {
    UnitAnimator* a = animator.get();
    if (a) a->ShowDefendEffect();
    PlaySFX(defenceHitSFX, 1);
    if (a) a->AddForce(isFacingTarget(d.inflictor.get()) ? -hitKnockBackForce : hitKnockBackForce);
}

sb::Routine PlayerCombat::KnockDownSequence(sb::ObjectRef inflictor) {
    SetState(UNITSTATE::KNOCKDOWN);
    if (UnitAnimator* a = animator.get()) a->stopAllRoutines();
    co_await sb::nextFixedStep();

    // Facing the inflictor, launched away from it.
    const sb::SceneObject* from = inflictor.get();
    const int dir = from && from->position().x > object().position().x ? 1 : -1;
    currentDirection = DIRECTION(dir);
    TurnToDir(currentDirection);
    if (PlayerMovement* pm = get<PlayerMovement>()) {
        pm->CancelJump();
        pm->SetDirection(currentDirection);
    }
    SetAnimatorTrigger("KnockDown_Up");

    while (IsGrounded()) {
        SetVelocity({KnockbackForce * -float(dir), KnockdownUpForce, 0});
        co_await sb::nextFixedStep();
    }
    while (rb && rb->velocity().y >= 0) co_await sb::nextFixedStep();
    SetAnimatorTrigger("KnockDown_Down");
    while (!IsGrounded()) co_await sb::nextFixedStep();

    SetAnimatorTrigger("KnockDown_End");
    ShakeCamera(0.3f);
    if (UnitAnimator* a = animator.get()) a->ShowDustEffectLand();
    PlaySFX(dropSFX, 0);

    // The slide to rest: the horizontal speed fades out over half a second while the
    // vertical one follows the physics.
    const sb::Vec3 fromVelocity = rb ? rb->velocity() : sb::Vec3::zero();
    const float fall = sb::Physics::of(world()).gravity().y * time().fixedDeltaTime;
    const float speed = 2;
    for (float t = 0; t < 1;) {
        const float vy = rb ? rb->velocity().y : 0;
        SetVelocity(sb::Vec3::lerp({fromVelocity.x, vy + fall, fromVelocity.z}, {0, vy, 0}, t));
        t += time().deltaTime * speed;
        co_await sb::nextFrame();
    }
    SetVelocity(sb::Vec3::zero());
    co_await sb::seconds(KnockdownTimeout);

    SetAnimatorTrigger("StandUp");
    SetState(UNITSTATE::STANDUP);
    co_await sb::seconds(KnockdownStandUpTime);
    SetState(UNITSTATE::IDLE);
}

void PlayerCombat::Death() {
    if (isDead) return;
    // Set first, so a listener that sends "Death" again finds it done.
    isDead = true;
    auto& defeated = OnPlayerDefeated(world());
    if (defeated.hasSubscribers()) defeated.raise(&object());
    stopAllRoutines();
    if (UnitAnimator* a = animator.get()) a->stopAllRoutines();
    cancelInvokes();
    SetVelocity(sb::Vec3::zero());
    PlaySFX(deathVoiceSFX, 1);
    SetAnimatorBool("Death", true);
    if (EnemyRoster* roster = EnemyRoster::find(world())) roster->PlayerHasDied();
    startRoutine(ReStartLevel(), "ReStartLevel");
}

sb::Routine PlayerCombat::ReStartLevel() {
    co_await sb::seconds(kDeathToFade);
    ScreenFlow* flow = world().findActive<ScreenFlow>();
    if (!flow) co_return;
    flow->FadeOut(kGameOverFade, 0);
    co_await sb::seconds(kGameOverFade);
    // Looked up again: the interface may have gone during the fade.
    flow = world().findActive<ScreenFlow>();
    if (!flow) co_return;
    flow->DisableAllScreens();
    flow->ShowMenu("GameOver", true, true);
}

void PlayerCombat::PlaySFX(const std::string& name, float height) {
    GlobalAudioPlayer::of(world()).PlaySFXAtPosition(name, object().position() + sb::Vec3{0, height, 0});
}

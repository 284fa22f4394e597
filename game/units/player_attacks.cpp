// The player's attacks: the action rules, starting an attack, chaining combos and the
// hit tests.
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/units/enemy_roster.h"
#include "game/units/player_combat.h"

// Turns button presses into attacks and follows each one to its end. OnInputEvent tries its rules
// from top to bottom and the first match takes the press, so their order decides between item,
// weapon, ground attack and combo. doAttack stores a copy of the record in lastAttack, which the
// hit tests then read. CheckForHit leaves its result in targetHit, and Ready uses that with the
// two continue flags to start the next combo entry or go back to IDLE.
void PlayerCombat::OnInputEvent(const std::string& action, BUTTONSTATE buttonState) {
    // A paused game's presses belong to its menus: Space or A that resumes is no attack.
    if (time().timeScale == 0) return;
    const UNITSTATE s = state();
    if (!inList(AttackStates, s) || isDead) return;
    const bool pressed = buttonState == BUTTONSTATE::PRESS;
    const bool punch = pressed && action == "Punch";
    const bool kick = pressed && action == "Kick";

    // Running attacks. An empty record switches the attack off and still takes the press.
    if ((punch || kick) && s == UNITSTATE::RUN && isGrounded) {
        SetAnimatorBool("Run", false);
        const DamageObject& d = punch ? RunningPunch : RunningKick;
        if (!d.animTrigger.empty()) doAttack(d, UNITSTATE::ATTACK, punch ? "Punch" : "Kick");
        return;
    }
    // Needs empty hands: with a weapon held, a punch beside an item falls to the next rule and
    // uses the weapon.
    if (punch && itemInRange && isGrounded && !currentWeapon) {
        interactWithItem();
        return;
    }
    if (punch && isGrounded && currentWeapon) {
        useCurrentWeapon();
        return;
    }
    // Attacks on a downed enemy.
    if (punch && s != UNITSTATE::PUNCH && isGrounded && NearbyEnemyDown()) {
        if (!GroundPunchData.animTrigger.empty()) doAttack(GroundPunchData, UNITSTATE::GROUNDPUNCH, "Punch");
        return;
    }
    // During a kick the press is left to the queue rule at the bottom, so an enemy going down does
    // not break up a kick combo. A kick during a punch does pass and becomes a ground kick at
    // once.
    if (kick && s != UNITSTATE::KICK && isGrounded && NearbyEnemyDown()) {
        if (!GroundKickData.animTrigger.empty()) doAttack(GroundKickData, UNITSTATE::GROUNDKICK, "Kick");
        return;
    }

    // Every action that gets here, pressed or not.
    if (resetComboChainOnChangeCombo && action != lastAttackInput) attackNum = -1;

    // On the ground, a kick during a punch or a punch during a kick matches none of the rules
    // below and is dropped.
    const bool attacking = s == UNITSTATE::PUNCH || s == UNITSTATE::KICK;
    if (punch && !attacking && isGrounded) {
        ComboPress(PunchCombo, continuePunchCombo, UNITSTATE::PUNCH, "Punch");
        return;
    }
    if (punch && s == UNITSTATE::PUNCH && !continuePunchCombo && isGrounded) {
        // With three entries, a press during entry 0 or 1 is queued and one during entry 2 is
        // ignored. The cast to int makes the limit -1 for an empty combo, where the unsigned size
        // would wrap round.
        if (attackNum < int(PunchCombo.size()) - 1) {
            continuePunchCombo = true;
            continueKickCombo = false;
        }
        return;
    }
    if ((punch || kick) && !isGrounded) {
        if (!JumpKickData.animTrigger.empty()) {
            // Goes before the routine, which relies on the lastAttack and the JUMPKICK state set
            // here.
            doAttack(JumpKickData, UNITSTATE::JUMPKICK, "Kick");
            startRoutine(JumpKickInProgress(), "JumpKickInProgress");
        }
        return;
    }
    if (kick && !attacking && isGrounded) {
        ComboPress(KickCombo, continueKickCombo, UNITSTATE::KICK, "Kick");
        return;
    }
    if (kick && s == UNITSTATE::KICK && !continueKickCombo && isGrounded && attackNum < int(KickCombo.size()) - 1) {
        // Ready looks at the punch flag first, so one left set would win over this kick.
        continuePunchCombo = false;
        continueKickCombo = true;
    }
}

// Handles a press made outside PUNCH and KICK. With a duration of 0.4 and a comboResetTime of 0.5,
// a press 0.7 s after the last attack began moves the chain on, and one after 1.2 s restarts it.
// Both combos share attackNum: a kick in the window after punch entry 0 plays KickCombo entry 1,
// or entry 0 if resetComboChainOnChangeCombo has just set attackNum to -1.
void PlayerCombat::ComboPress(const std::vector<DamageObject>& combo, bool queued, UNITSTATE attackState,
                              const char* input) {
    // A window opened at time 0 is one Ready closed, not an attack at the first instant.
    const bool inWindow = lastAttack && lastAttackTime > 0 &&
                          sb::shorterThan(Now() - lastAttackTime, double(lastAttack->duration) + lastAttack->comboResetTime);
    if (inWindow && !queued && attackNum < int(combo.size()) - 1) {
        ++attackNum;
        auto& counter = OnComboHit(world());
        if (counter.hasSubscribers()) counter.raise(hitString + std::to_string(attackNum + 1));
    } else {
        attackNum = 0;
    }
    // An empty combo gets here with attackNum 0, and the size test stops the read past its end.
    if (attackNum < int(combo.size()) && !combo[size_t(attackNum)].animTrigger.empty())
        doAttack(combo[size_t(attackNum)], attackState, input);
}

void PlayerCombat::doAttack(const DamageObject& damageObject, UNITSTATE attackState, const std::string& inputAction) {
    SetAnimatorTrigger(damageObject.animTrigger);
    SetState(attackState);
    // A copy, so that setting the inflictor leaves the record in the combo as it was.
    lastAttack = std::make_shared<DamageObject>(damageObject);
    lastAttack->inflictor = &object();
    lastAttackTime = Now();
    lastAttackInput = inputAction;
    // Frozen here for CheckForHit, whose box stays on this side even if currentDirection changes
    // during the attack.
    lastAttackDirection = currentDirection;
    TurnToDir(currentDirection);
    // In the air the velocity is left alone, so a jump kick keeps the motion of its jump.
    if (isGrounded) SetVelocity(sb::Vec3::zero());
    if (damageObject.forwardForce > 0)
        if (UnitAnimator* a = animator.get()) a->AddForce(damageObject.forwardForce);
    // A jump kick lasts until the landing.
    if (attackState != UNITSTATE::JUMPKICK) invoke("Ready", damageObject.duration);
}

// Also runs after hitRecoveryTime when the player was hit, not only at the end of an attack. If
// comboContinueOnHit is set and the blow missed, the queue is dropped and the zeroed time makes
// the next press start at entry 0.
void PlayerCombat::Ready() {
    if (comboContinueOnHit && !targetHit) {
        continueKickCombo = false;
        continuePunchCombo = false;
        lastAttackTime = 0;
    }
    if (continuePunchCombo)
        ChainNext(PunchCombo, UNITSTATE::PUNCH, "Punch");
    else if (continueKickCombo)
        ChainNext(KickCombo, UNITSTATE::KICK, "Kick");
    else
        SetState(UNITSTATE::IDLE);
}

void PlayerCombat::ChainNext(const std::vector<DamageObject>& combo, UNITSTATE attackState, const char* input) {
    // Cleared before the next attack starts, so that a press during it can be queued in turn.
    continuePunchCombo = false;
    continueKickCombo = false;
    attackNum = attackNum < int(combo.size()) - 1 ? attackNum + 1 : 0;
    if (attackNum >= 0 && attackNum < int(combo.size()) && !combo[size_t(attackNum)].animTrigger.empty())
        doAttack(combo[size_t(attackNum)], attackState, input);
}

// Tests the box once per call. An empty box clears targetHit, which makes Ready end the combo when
// comboContinueOnHit is set.
void PlayerCombat::CheckForHit() {
    if (!lastAttack) return;
    const std::vector<sb::Collider*>& found = OverlapAttackBox(lastAttackDirection);
    // Each collider counts: an object with two in the box is hit twice.
    for (sb::Collider* c : found) {
        if (auto* d = c->object().get<IDamagable>()) {
            d->Hit(*lastAttack);
            targetHit = true;
        }
    }
    if (found.empty()) targetHit = false;
    if (lastAttackInput == "WeaponAttack" && targetHit && currentWeapon) currentWeapon->onHitSomething();
}

// Tests the box once a frame until the state leaves JUMPKICK. Objects are remembered rather than
// colliders, so one kick hits an object once, however many colliders it has and however long they
// overlap.
sb::Routine PlayerCombat::JumpKickInProgress() {
    SetAnimatorBool("JumpKickActive", true);
    std::vector<sb::ObjectRef> alreadyHit;
    co_await sb::seconds(0.1f);
    while (state() == UNITSTATE::JUMPKICK) {
        // The list is a copy because hits_ is refilled by the next hit test.
        if (lastAttack) {
            // The box follows a turn made during the kick.
            const std::vector<sb::Collider*> found = OverlapAttackBox(currentDirection);
            for (sb::Collider* c : found) {
                sb::SceneObject& o = c->object();
                bool seen = false;
                for (const sb::ObjectRef& r : alreadyHit) seen = seen || r.get() == &o;
                if (seen) continue;
                alreadyHit.emplace_back(&o);
                if (auto* d = o.get<IDamagable>()) {
                    d->Hit(*lastAttack);
                    ShakeCamera(0.1f);
                }
            }
        }
        co_await sb::nextFrame();
    }
}

// Only the nearest enemy in front and within reach decides. With a reach of 1.5, a standing enemy
// at 0.8 hides a downed one at 1.2 and the answer is false.
bool PlayerCombat::NearbyEnemyDown() {
    const EnemyRoster* roster = EnemyRoster::find(world());
    if (!roster) return false;
    const sb::Vec3 me = object().position();
    const sb::SceneObject* nearest = nullptr;
    // Starting at the reach makes one comparison do both jobs: enemies at or beyond it are never
    // taken, and nearer ones replace the best so far.
    float best = GroundAttackDistance;
    for (const sb::ObjectRef& e : roster->ActiveEnemies()) {
        const sb::SceneObject* o = e.get();
        if (!o || o->isDestroyed() || !isFacingTarget(o)) continue;
        const float d = (o->position() - me).length();
        if (d < best) {
            best = d;
            nearest = o;
        }
    }
    return nearest && roster->EnemyState(*nearest) == UNITSTATE::KNOCKDOWNGROUNDED;
}

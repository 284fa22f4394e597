// The player's combat: start-up, the per-frame and fixed steps, root motion, turning and
// the tests shared by attacks and defence. The attacks are in player_attacks.cpp, the
// receiving side in player_defence.cpp.
#include "game/units/player_combat.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/anim/animator.h"
#include "engine/core/component_registry.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/camera/cam_shake.h"
#include "game/camera/main_camera.h"
#include "game/units/player_attack_records.h"

// Registers the component with the messages it answers by name, and holds the groundwork the
// attacks and the defence both stand on. Direction input only changes currentDirection; the facing
// test, TurnToDir, the root motion and the attack box all read it from there. Velocities go
// through SetVelocity and reach the body in the next fixedUpdate. The unit's state is read and
// written through playerState, and a missing component turns the calls that need it into no-ops or
// defaults.
[[maybe_unused]] static const auto playerCombatType = sb::registerComponent<PlayerCombat>("PlayerCombat")
                                                          .answers("Death", &PlayerCombat::Death)
                                                          .answers("Ready", &PlayerCombat::Ready)
                                                          .answers("ItemInRange", &PlayerCombat::ItemInRange)
                                                          .answers("ItemOutOfRange", &PlayerCombat::ItemOutOfRange)
                                                          .answers("pickupItem", &PlayerCombat::pickupItem);

namespace {

struct CombatEvents {
    sb::Event<const std::string&> comboHit;
    sb::Event<sb::SceneObject*> defeated;
};

// Created on first use, so it does not matter whether a listener or the player asks first: both
// get the same events.
CombatEvents& events(sb::World& world) {
    if (auto* s = world.service<CombatEvents>()) return *s;
    return world.setService(std::make_unique<CombatEvents>());
}

}  // namespace

sb::Event<const std::string&>& PlayerCombat::OnComboHit(sb::World& world) { return events(world).comboHit; }
sb::Event<sb::SceneObject*>& PlayerCombat::OnPlayerDefeated(sb::World& world) { return events(world).defeated; }

void PlayerCombat::onEnable() {
    InputManager::onInputEvent(world()).subscribe(this, &PlayerCombat::OnInputEvent);
    InputManager::onDirectionInputEvent(world()).subscribe(this, &PlayerCombat::OnDirectionInputEvent);
}

// Mirrors onEnable, so a disabled player gets no input and enabling it again does not subscribe
// twice.
void PlayerCombat::onDisable() {
    InputManager::onInputEvent(world()).unsubscribe(this);
    InputManager::onDirectionInputEvent(world()).unsubscribe(this);
}

// References that are already set are kept. A missing component or a faulty attack record is only
// logged, and the player runs on without it.
void PlayerCombat::start() {
    if (!animator) animator = object().getInChildren<UnitAnimator>();
    if (!playerState) playerState = get<UnitState>();
    if (!rb) rb = get<sb::PhysicsBody>();

    EnemyLayer = sb::Layers::nameToLayer("Enemy");
    DestroyableObjectLayer = sb::Layers::nameToLayer("DestroyableObject");
    EnvironmentLayer = sb::Layers::nameToLayer("Environment");
    HitLayerMask = sb::Layers::mask({"DestroyableObject", "Enemy"});

    const std::string& name = object().name();
    if (!animator) sb::logError("No player animator found inside ", name);
    if (!playerState) sb::logError("No playerState component found on ", name);
    if (!rb) sb::logError("No ", sb::ComponentRegistry::global().typeOf<sb::PhysicsBody>().name, " component found on ", name);
    for (const std::string& problem : attackRecordProblems(*this))
        sb::logError("PlayerCombat on '", object().path(), "': ", problem);

    // Hit looks only at HitableStates, so changing invulnerableDuringJump after this point has no
    // effect. The inList test avoids a second entry when the list already holds JUMPING.
    if (!invulnerableDuringJump && !inList(HitableStates, UNITSTATE::JUMPING)) HitableStates.push_back(UNITSTATE::JUMPING);
}

void PlayerCombat::update() {
    // The attack rules read this copy, while Hit and the knockdown cast their own ray through
    // IsGrounded. Without an animator the last value stays.
    if (sb::Animator* a = modelAnimator()) isGrounded = a->getBool("isGrounded");
    Defend(InputManager::defendKeyDown(world()));
}

// Each SetVelocity is applied once, then the physics has the body to itself again. A speed that
// must last has to be set anew for every step, as the knockdown does during its launch.
void PlayerCombat::fixedUpdate() {
    if (!updateVelocity) return;
    if (sb::PhysicsBody* body = rb.get()) body->setVelocity(fixedVelocity);
    updateVelocity = false;
}

// Nothing moves until the next fixed step; of several calls before it, the last one wins.
void PlayerCombat::SetVelocity(sb::Vec3 velocity) {
    fixedVelocity = velocity;
    updateVelocity = true;
}

// Hands the model's root motion to the player's object and puts the model back at its local
// origin, so the two do not drift apart. The factor follows the facing: -1 for Left, +1 for Right.
// With no facing yet it is 0, and the offset is dropped without moving the player.
void PlayerCombat::lateUpdate() {
    const sb::Animator* a = modelAnimator();
    if (!a || !a->applyRootMotion) return;
    sb::SceneObject& model = animator->object();
    const sb::Vec3 p = model.localPosition();
    if (p == sb::Vec3::zero()) return;
    model.setLocalPosition(sb::Vec3::zero());
    object().translate(p * -float(dirValue(currentDirection)));
}

void PlayerCombat::OnDirectionInputEvent(sb::Vec2 inputVector, bool /*doubleTapActive*/) {
    if (!playerState || !inList(MovementStates, playerState->currentState)) return;
    // Zero and NaN would both fail the comparison below and turn the player to Right, so they keep
    // the old facing instead.
    if (inputVector.x == 0 || std::isnan(inputVector.x)) return;
    // The input axis runs against world x: an input of -0.6 gives Left, which is the side of
    // greater x.
    currentDirection = -inputVector.x > 0 ? DIRECTION::Left : DIRECTION::Right;
}

// Left faces greater x: from x = 2, a target at x = 3 is faced only with Left. The answer is false
// for a null target, for equal x and before the first facing.
bool PlayerCombat::isFacingTarget(const sb::SceneObject* g) const {
    if (!g) return false;
    const float gx = g->position().x, x = object().position().x;
    return (gx > x && currentDirection == DIRECTION::Left) || (gx < x && currentDirection == DIRECTION::Right);
}

bool PlayerCombat::IsGrounded() {
    const sb::CapsuleCollider* c = get<sb::CapsuleCollider>();
    if (!c || EnvironmentLayer < 0) return false;
    const sb::Vec3 origin = object().position() + c->center.get();
    const float length = c->bounds().extents.y + 0.1f;
    return sb::Physics::of(world()).raycast(origin, sb::Vec3::down(), length, sb::LayerMask(1) << EnvironmentLayer).has_value();
}

void PlayerCombat::TurnToDir(DIRECTION dir) {
    // No facing yet looks along nothing: the rest rotation, which is the one of Right.
    if (dirValue(dir) == 0) {
        object().setRotation(sb::Quat::identity());
        return;
    }
    // Left, whose value is 1, looks along -z and Right along +z.
    object().setRotation(sb::Quat::lookRotation({0, 0, -float(dirValue(dir))}));
}

bool PlayerCombat::inList(const std::vector<UNITSTATE>& list, UNITSTATE s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

UNITSTATE PlayerCombat::state() const { return playerState ? playerState->currentState : UNITSTATE::IDLE; }

// Without a UnitState the change is lost and state() goes on answering IDLE.
void PlayerCombat::SetState(UNITSTATE s) {
    if (UnitState* ps = playerState.get()) ps->SetState(s);
}

sb::Animator* PlayerCombat::modelAnimator() const {
    const UnitAnimator* ua = animator.get();
    return ua ? ua->animator.get() : nullptr;
}

void PlayerCombat::SetAnimatorTrigger(const std::string& name) {
    if (UnitAnimator* a = animator.get()) a->SetAnimatorTrigger(name);
}

void PlayerCombat::SetAnimatorBool(const std::string& name, bool value) {
    if (UnitAnimator* a = animator.get()) a->SetAnimatorBool(name, value);
}

void PlayerCombat::ShakeCamera(float intensity) {
    if (auto* shake = FindOnMainCamera<CamShake>(world())) shake->Shake(intensity);
}

// Needs a lastAttack; both callers check it first. For a player at the origin facing Left, with
// collDistance 1.2, collHeight 1, CollSize 0.8 and hitZRange 2, the box is centred at (1.2, 1, 0)
// with half sizes 0.4, 0.4 and 1. The result is hits_ itself, valid until the next call.
std::vector<sb::Collider*>& PlayerCombat::OverlapAttackBox(DIRECTION dir) {
    const DamageObject& a = *lastAttack;
    const sb::Vec3 centre =
        object().position() + sb::Vec3{0, a.collHeight, 0} + sb::Vec3{float(dirValue(dir)) * a.collDistance, 0, 0};
    const float half = a.CollSize / 2;
    sb::Physics::of(world()).overlapBox(hits_, centre, {half, half, hitZRange / 2}, sb::Quat::identity(), HitLayerMask);
    return hits_;
}

double PlayerCombat::Now() const {
    const sb::Time& t = time();
    return t.inFixedStep ? t.fixedTime : t.time;
}

sb::SceneObject* PlayerCombat::WeaponBone() const { return weaponBone.get(); }

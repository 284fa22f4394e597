/*
 * Turns input events into velocity for a physics body, under a shared UnitState. The event
 * handlers store a direction, a facing, a jump request or a new state; fixedUpdate then picks one
 * path per step: defend, start a jump, land, or move on the ground or in the air. jumpInProgress
 * links the ends of a jump, since StartJump sets it and Land needs it. A true active() also
 * promises a non-null playerState, which the code behind it dereferences unchecked.
 */
#include "game/units/player_movement.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_body.h"
#include "game/audio/global_audio_player.h"
#include "game/units/unit_animator.h"

[[maybe_unused]] static const auto playerMovementType =
    sb::registerComponent<PlayerMovement>("PlayerMovement").answers("Death", &PlayerMovement::Death);

namespace {

// `from` turned towards `to` by at most maxRadians; opposite directions turn about world up.
sb::Vec3 rotateTowards(sb::Vec3 from, sb::Vec3 to, float maxRadians) {
    from = from.normalized();
    to = to.normalized();
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN; the
    // clamp prevents that.
    const float angle = std::acos(sb::clamp(sb::Vec3::dot(from, to), -1.0f, 1.0f));
    if (angle <= maxRadians) return to;
    sb::Vec3 axis = sb::Vec3::cross(from, to);
    // Equal directions have already returned, so a vanishing cross product means opposite ones. Up
    // is no usable axis when `from` is itself nearly vertical, hence right.
    if (axis.sqrLength() < 1e-10f) axis = std::fabs(from.y) < 0.99f ? sb::Vec3::up() : sb::Vec3::right();
    axis = axis.normalized();
    // Rodrigues: the part of `from` along the axis is zero by construction or negligible.
    return (from * std::cos(maxRadians) + sb::Vec3::cross(axis, from) * std::sin(maxRadians) +
            axis * (sb::Vec3::dot(axis, from) * (1 - std::cos(maxRadians))))
        .normalized();
}

}  // namespace

void PlayerMovement::onEnable() {
    InputManager::onInputEvent(world()).subscribe(this, &PlayerMovement::OnInputEvent);
    InputManager::onDirectionInputEvent(world()).subscribe(this, &PlayerMovement::OnDirectionInputEvent);
}

void PlayerMovement::onDisable() {
    InputManager::onInputEvent(world()).unsubscribe(this);
    InputManager::onDirectionInputEvent(world()).unsubscribe(this);
}

// References already set are kept. Only the first missing one is reported, and the component stays
// on: without a UnitState nothing moves, without a capsule the ground and wall tests answer false.
void PlayerMovement::start() {
    if (!animator) animator = object().getInChildren<UnitAnimator>();
    if (!rb) rb = get<sb::PhysicsBody>();
    if (!playerState) playerState = get<UnitState>();
    if (!capsule) capsule = get<sb::CapsuleCollider>();

    const std::string& name = object().name();
    if (!animator)
        sb::logError("No animator found inside ", name);
    else if (!rb)
        sb::logError("No ", sb::ComponentRegistry::global().typeOf<sb::PhysicsBody>().name, " component found on ",
                     name);
    else if (!playerState)
        sb::logError("No UnitState component found on ", name);
    else if (!capsule)
        sb::logError("No Capsule Collider found on ", name);
}

bool PlayerMovement::active() const {
    const UnitState* s = playerState.get();
    if (isDead || !s) return false;
    return std::find(MovementStates.begin(), MovementStates.end(), s->currentState) != MovementStates.end();
}

void PlayerMovement::SetState(UNITSTATE state) {
    if (UnitState* s = playerState.get()) s->SetState(state);
}

void PlayerMovement::OnDirectionInputEvent(sb::Vec2 dir, bool doubleTapActive) {
    if (!active()) return;
    // The facing follows the previous event, so a new direction moves at once and turns
    // with the next one.
    if (inputDirection.x != 0) SetDirection(-inputDirection.x < 0 ? DIRECTION::Right : DIRECTION::Left);
    inputDirection = dir;
    if (doubleTapActive && dir.x != 0 && IsGrounded()) SetState(UNITSTATE::RUN);
}

void PlayerMovement::OnInputEvent(const std::string& action, BUTTONSTATE buttonState) {
    // A paused game's presses belong to its menus: Space or A that resumes is no jump.
    if (!active() || time().timeScale == 0) return;
    if (action == "Jump") {
        // Ground is tested at the press and not again at the jump. Several presses before the next
        // fixed step merge into one request.
        if (buttonState == BUTTONSTATE::PRESS && playerState->currentState != UNITSTATE::JUMPING && IsGrounded())
            JumpNextFixedUpdate = true;
    } else if (action == "Run") {
        SetState(UNITSTATE::RUN);
    }
}

void PlayerMovement::fixedUpdate() {
    if (!active()) return;
    const UNITSTATE state = playerState->currentState;

    if (state == UNITSTATE::DEFEND) {
        TurnToCurrentDirection();
        return;
    }
    if (JumpNextFixedUpdate) {
        StartJump();
        return;
    }
    // A fresh jump must rise beyond the 0.1 that IsGrounded reaches below the feet before the next
    // step, or it lands at once: JumpForce 8 over a 0.02 s step gives about 0.16.
    if (jumpInProgress && IsGrounded()) {
        Land();
        return;
    }

    // MoveGrounded reads the state afresh, so the player can walk in the very step that ends LAND.
    if (state == UNITSTATE::LAND && sb::longerThan(Now() - landTime, landRecoveryTime)) SetState(UNITSTATE::IDLE);
    const bool grounded = IsGrounded();
    SetAnimatorBool("isGrounded", grounded);
    if (grounded) {
        SetAnimatorBool("Falling", false);
        MoveGrounded();
    } else {
        MoveAirborne();
    }
    TurnToCurrentDirection();
}

void PlayerMovement::StartJump() {
    SetState(UNITSTATE::JUMPING);
    jumpInProgress = true;
    JumpNextFixedUpdate = false;
    // Clears x and z too: even a running jump leaves straight up, and MoveAirborne builds the
    // sideways speed again.
    SetVelocity({0, JumpForce, 0});
    if (UnitAnimator* a = animator.get()) {
        a->SetAnimatorBool("JumpInProgress", true);
        a->SetAnimatorBool("Run", false);
        a->SetAnimatorTrigger("JumpUp");
        a->ShowDustEffectJump();
    }
    if (!jumpUpVoice.empty()) GlobalAudioPlayer::of(world()).PlaySFXAtPosition(jumpUpVoice, object().position());
}

// Runs only while jumpInProgress is set, so dropping off a ledge without a jump gives no LAND
// state, dust or sound.
void PlayerMovement::Land() {
    jumpInProgress = false;
    SetState(UNITSTATE::LAND);
    SetVelocity(sb::Vec3::zero());
    landTime = Now();
    if (UnitAnimator* a = animator.get()) {
        a->SetAnimatorFloat("MovementSpeed", 0);
        a->SetAnimatorBool("JumpInProgress", false);
        a->SetAnimatorBool("JumpKickActive", false);
        a->SetAnimatorBool("Falling", false);
        a->ShowDustEffectLand();
    }
    GlobalAudioPlayer::of(world()).PlaySFX("FootStep");
    if (!jumpLandVoice.empty()) GlobalAudioPlayer::of(world()).PlaySFXAtPosition(jumpLandVoice, object().position());
}

void PlayerMovement::MoveGrounded() {
    if (playerState->currentState == UNITSTATE::LAND) return;
    const sb::Vec3 v = Velocity();
    const float step = time().fixedDeltaTime;
    // Setting the velocity replaces y as well, so the present fall is carried over with one step
    // of gravity added: from 0, gravity -10 and a 0.02 s step give -0.2.
    const float fallY = v.y + sb::Physics::of(world()).gravity().y * step;

    if (inputDirection.sqrLength() > 0 && !WallInFront()) {
        // Walking does not set WALK; every state but RUN moves at walkSpeed. Input is negated for
        // the world, so x = 1 while running gives -6.
        const float speed = playerState->currentState == UNITSTATE::RUN ? runSpeed : walkSpeed;
        const sb::Vec3 moved{-speed * inputDirection.x, fallY, -ZSpeed * inputDirection.y};
        SetVelocity(moved);
        SetAnimatorFloat("MovementSpeed", moved.length());
    } else {
        // Stopping, at a wall too, ends a run.
        SetVelocity({0, fallY, 0});
        SetAnimatorFloat("MovementSpeed", 0);
        SetState(UNITSTATE::IDLE);
    }
    SetAnimatorBool("Run", playerState->currentState == UNITSTATE::RUN);
}

void PlayerMovement::MoveAirborne() {
    const sb::Vec3 v = Velocity();
    if (v.y < 0.1f) SetAnimatorBool("Falling", true);
    if (WallInFront()) return;

    const float step = time().fixedDeltaTime;
    // Round half to even, so a half-tilted stick does not steer.
    const float steer = sb::clamp(std::nearbyint(-inputDirection.x), -1.0f, 1.0f);
    // With the defaults and a 0.02 s step this adds 3 * 0.02 * 3 = 0.18 units/s, so full air speed
    // from rest takes 17 steps.
    const float vx = sb::clamp(v.x + steer * AirMaxSpeed * step * AirAcceleration, -AirMaxSpeed, AirMaxSpeed);
    const float vy = v.y <= 0 ? v.y - jumpDownwardsForce : v.y;
    const float vz = AllowDepthJumping ? -inputDirection.y * ZSpeed : 0;
    SetVelocity({vx, vy, vz});
}

// The capsule runs from the collider's centre to 0.1 below the feet: with radius 0.4 its lower
// sphere sits at height 0.3 and reaches -0.1, so a slight gap still counts as ground.
bool PlayerMovement::IsGrounded() {
    const sb::CapsuleCollider* c = capsule.get();
    if (!c) return false;
    const sb::Vec3 pos = object().position();
    const sb::Vec3 a = pos + c->center;
    const sb::Vec3 b = pos + sb::Vec3::up() * (c->radius - 0.1f);
    return !sb::Physics::of(world()).overlapCapsule(a, b, c->radius, CollisionLayer).empty();
}

bool PlayerMovement::WallInFront() {
    const sb::CapsuleCollider* c = capsule.get();
    if (!c) return false;
    // Follows the input, not the facing, and is subtracted below because input and world axes are
    // opposed. With no input the sphere stays on the player.
    const sb::Vec3 ahead = sb::Vec3{inputDirection.x, 0, inputDirection.y} * lookAheadDistance;
    // Raised 0.1 above the feet, so the floor underneath is no wall.
    const sb::Vec3 centre = object().position() + sb::Vec3::up() * (c->radius + 0.1f) - ahead;
    return !sb::Physics::of(world()).overlapSphere(centre, c->radius, CollisionLayer).empty();
}

void PlayerMovement::SetDirection(DIRECTION dir) {
    currentDirection = dir;
    if (UnitAnimator* a = animator.get()) a->SetDirection(dir);
}

// The target lies along z although sideways travel is along x. At 15 radians/s and a 0.02 s step
// each call turns 0.3, so a half turn of 3.14 takes 11 calls.
void PlayerMovement::TurnToCurrentDirection() {
    if (currentDirection != DIRECTION::Left && currentDirection != DIRECTION::Right) return;
    const float turnSpeed = jumpInProgress ? jumpRotationSpeed : rotationSpeed;
    const sb::Vec3 target{0, 0, -float(dirValue(currentDirection))};
    const sb::Vec3 forward = rotateTowards(object().forward(), target, turnSpeed * time().deltaTime);
    object().setRotation(sb::Quat::lookRotation(forward));
}

// With isDead set, active() is false, so no later step or input here overwrites the zero velocity.
void PlayerMovement::Death() {
    isDead = true;
    SetVelocity(sb::Vec3::zero());
}

void PlayerMovement::SetAnimatorFloat(const std::string& name, float value) {
    if (UnitAnimator* a = animator.get()) a->SetAnimatorFloat(name, value);
}

void PlayerMovement::SetAnimatorBool(const std::string& name, bool value) {
    if (UnitAnimator* a = animator.get()) a->SetAnimatorBool(name, value);
}

void PlayerMovement::SetVelocity(sb::Vec3 v) {
    if (sb::PhysicsBody* body = rb.get()) body->setVelocity(v);
}

sb::Vec3 PlayerMovement::Velocity() const {
    const sb::PhysicsBody* body = rb.get();
    return body ? body->velocity() : sb::Vec3::zero();
}

double PlayerMovement::Now() const {
    const sb::Time& t = time();
    return t.inFixedStep ? t.fixedTime : t.time;
}

#pragma once
// Moves the player through the level: walking and running along x with some depth,
// jumping with a little air control, a short recovery on landing, stopping at walls,
// and turning smoothly to face the way it goes. Input arrives as events; the physics
// body's velocity is set in the fixed step only. The player's combat shares the same
// UnitState and takes over whenever the state leaves MovementStates.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/layer_mask_field.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/frame/input_manager.h"
#include "game/units/unit_state.h"

namespace sb {
class PhysicsBody;
class CapsuleCollider;
}  // namespace sb

class UnitAnimator;

class PlayerMovement : public sb::Component {
public:
    sb::Ref<UnitAnimator> animator;      // in the children unless set
    sb::Ref<sb::PhysicsBody> rb;         // on this object unless set
    sb::Ref<UnitState> playerState;      // on this object unless set
    sb::Ref<sb::CapsuleCollider> capsule;  // on this object unless set; shapes the ground and wall tests
    float walkSpeed = 3;                 // units/s along x
    float runSpeed = 6;                  // units/s along x in RUN
    float ZSpeed = 1.5f;                 // units/s along z
    float JumpForce = 8;                 // units/s upwards
    bool AllowDepthJumping = false;      // depth input keeps acting in the air
    float AirAcceleration = 3;
    float AirMaxSpeed = 3;               // units/s along x in the air
    float rotationSpeed = 15;            // radians/s on the ground
    float jumpRotationSpeed = 30;        // radians/s while jumping
    float lookAheadDistance = 0.2f;      // units ahead the wall test looks
    float landRecoveryTime = 0.1f;       // s spent in LAND after touching down
    double landTime = 0;                 // game time of the last landing, s
    sb::LayerMaskField CollisionLayer;   // ground and walls; keep the player's own layer out
    std::string jumpUpVoice;             // sound at jump start; empty plays none
    std::string jumpLandVoice;           // sound on landing; empty plays none
    DIRECTION currentDirection = DIRECTION(0);  // none until the first turn
    sb::Vec2 inputDirection;             // the last direction from the input manager
    bool jumpInProgress = false;         // from jump start until landing; enemies read it
    bool isDead = false;                 // set once by Death, never cleared
    bool JumpNextFixedUpdate = false;
    float jumpDownwardsForce = 0.3f;     // units/s added downwards per fixed step while falling
    std::vector<UNITSTATE> MovementStates = {UNITSTATE::IDLE,    UNITSTATE::WALK,     UNITSTATE::RUN,
                                             UNITSTATE::JUMPING, UNITSTATE::JUMPKICK, UNITSTATE::LAND,
                                             UNITSTATE::DEFEND};

    template <class Visit> void fields(Visit& v) {
        v("animator", animator);
        v("rb", rb);
        v("playerState", playerState);
        v("capsule", capsule);
        v("walkSpeed", walkSpeed);
        v("runSpeed", runSpeed);
        v("ZSpeed", ZSpeed);
        v("JumpForce", JumpForce);
        v("AllowDepthJumping", AllowDepthJumping);
        v("AirAcceleration", AirAcceleration);
        v("AirMaxSpeed", AirMaxSpeed);
        v("rotationSpeed", rotationSpeed);
        v("jumpRotationSpeed", jumpRotationSpeed);
        v("lookAheadDistance", lookAheadDistance);
        v("landRecoveryTime", landRecoveryTime);
        v("landTime", landTime);
        v("CollisionLayer", CollisionLayer);
        v("jumpUpVoice", jumpUpVoice);
        v("jumpLandVoice", jumpLandVoice);
        v("currentDirection", currentDirection);
        v("inputDirection", inputDirection);
        v("jumpInProgress", jumpInProgress);
        v("isDead", isDead);
        v("JumpNextFixedUpdate", JumpNextFixedUpdate);
        v("jumpDownwardsForce", jumpDownwardsForce);
        v("MovementStates", MovementStates);
    }

    void onEnable() override;
    void start() override;
    void fixedUpdate() override;
    void onDisable() override;

    void OnInputEvent(const std::string& action, BUTTONSTATE buttonState);
    void OnDirectionInputEvent(sb::Vec2 dir, bool doubleTapActive);

    void SetDirection(DIRECTION dir);
    DIRECTION getCurrentDirection() const { return currentDirection; }
    void CancelJump() { jumpInProgress = false; }
    bool IsGrounded();
    bool WallInFront();
    // One turning step towards currentDirection.
    void TurnToCurrentDirection();
    void updateDirection() { TurnToCurrentDirection(); }
    void Death();

private:
    bool active() const;
    void SetState(UNITSTATE state);
    void StartJump();
    void Land();
    void MoveGrounded();
    void MoveAirborne();
    void SetAnimatorFloat(const std::string& name, float value);
    void SetAnimatorBool(const std::string& name, bool value);
    void SetVelocity(sb::Vec3 v);
    sb::Vec3 Velocity() const;
    // Game time; inside a fixed step, the time of that step.
    double Now() const;
};

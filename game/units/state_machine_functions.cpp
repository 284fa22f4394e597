/*
 * Turns the end of an animation state into a "Ready" message when its flag is on; the send is
 * optional, so no receiver is required.
 */
#include "game/units/state_machine_functions.h"

#include "engine/anim/animator.h"
#include "engine/core/scene_object.h"

[[maybe_unused]] static const bool stateMachineFunctionsType =
    sb::registerStateBehaviour<StateMachineFunctions>("StateMachineFunctions");

void StateMachineFunctions::onStateExit(sb::Animator& animator, const sb::AnimatorState& /*state*/) {
    if (NotifyAnimatorOnFinish) animator.object().send("Ready", {}, sb::Receiver::Optional);
}

/*
 * Holds a unit's model still by setting its animator's speed to 0 and shifting its local position
 * from side to side. Landed() calls freeze() per unit, which finds or adds the component on the
 * object carrying the UnitAnimator, and begin() starts or extends the hold. fixedUpdate() counts
 * it down until end() restores the saved speed and position.
 */
#include "game/units/hit_stop.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/frame/player_options.h"
#include "game/units/unit_animator.h"

[[maybe_unused]] static const auto hitStopType = sb::registerComponent<HitStop>("HitStop");

void HitStop::Landed(sb::SceneObject* attacker, sb::SceneObject& victim, bool knockDown) {
    if (!PlayerOptions::of(victim.world()).hitStop) return;
    const int steps = knockDown ? kKnockDownSteps : kSteps;
    freeze(victim, steps, kVictimShake);
    if (attacker && attacker != &victim && !attacker->isDestroyed()) freeze(*attacker, steps, kAttackerShake);
}

void HitStop::freeze(sb::SceneObject& unit, int steps, float shake) {
    UnitAnimator* model = unit.getInChildren<UnitAnimator>();
    if (!model) return;
    sb::SceneObject& o = model->object();
    HitStop* stop = o.get<HitStop>();
    if (!stop) stop = o.add<HitStop>();
    if (stop) stop->begin(steps, shake);
}

void HitStop::begin(int forSteps, float jolt) {
    sb::Animator* a = object().get<sb::Animator>();
    // Saved only when no hold is running: during one the speed is 0 and the model is shifted, and
    // saving those values would make end() restore the frozen state.
    if (steps == 0) {
        savedSpeed = a ? a->speed : 1;
        rest = object().localPosition();
    }
    // A second blow during a hold lengthens it, never shortens it.
    steps = std::max(steps, forSteps);
    shake = std::max(shake, jolt);
    if (a) a->speed = 0;
    object().setLocalPosition(rest + sb::Vec3{shake, 0, 0});
}

void HitStop::fixedUpdate() {
    if (steps == 0) return;
    // A hold of 3 starts at +shake, stays there at 2, moves to -shake at 1 and ends at 0.
    if (--steps == 0) {
        end();
        return;
    }
    // Alternate sides each step, along the street.
    const float side = steps % 2 == 0 ? 1.0f : -1.0f;
    object().setLocalPosition(rest + sb::Vec3{side * shake, 0, 0});
}

// Disabling stops the countdown, so a running hold is undone here.
void HitStop::onDisable() {
    if (steps > 0) end();
}

void HitStop::end() {
    steps = 0;
    shake = 0;
    if (sb::Animator* a = object().get<sb::Animator>()) a->speed = savedSpeed;
    object().setLocalPosition(rest);
}

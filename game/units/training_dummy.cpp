/*
 * Turns a blow into feedback at once and a push later: Hit stores a velocity in addForce, and the
 * next fixedUpdate hands it to the body and clears it, so of two blows between steps only the last
 * one pushes.
 */
#include "game/units/training_dummy.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics_body.h"
#include "game/audio/global_audio_player.h"

[[maybe_unused]] static const auto trainingDummyType = sb::registerComponent<TrainingDummy>("TrainingDummy");

void TrainingDummy::awake() {
    if (!animator) animator = get<sb::Animator>();
    if (!animator) sb::logError("TrainingDummy on '", object().path(), "': no Animator; hits are ignored");
}

void TrainingDummy::Hit(const DamageObject& d) {
    sb::Animator* a = animator.get();
    if (!a) return;
    a->setTrigger("Hit");
    sb::Vec3 at = object().position();
    GlobalAudioPlayer::of(world()).PlaySFXAtPosition(HitSound, at);
    const sb::SceneObject* by = d.inflictor.get();
    // With the attacker gone, its x counts as the dummy's own, so the push goes toward -x.
    float attackerX = by ? by->position().x : at.x;
    addForce = {PushSign(attackerX, at.x) * d.knockBackForce, 0, 0};
    for (const auto& p : Particles)
        if (p) p->play();
}

void TrainingDummy::fixedUpdate() {
    if (addForce == sb::Vec3::zero()) return;
    if (auto* body = get<sb::PhysicsBody>()) body->setVelocity(addForce);
    addForce = sb::Vec3::zero();
}

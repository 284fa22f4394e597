#pragma once
// A practice target on a post: it never breaks and has no health. Each blow wobbles it
// (its own state machine's "Hit"), sounds, shows its particles and pushes it away from
// the attacker by the blow's knock-back force at the next fixed step.
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/particle_system.h"
#include "game/units/damage_object.h"

class TrainingDummy : public sb::Component, public IDamagable {
public:
    std::string HitSound;                                // played at the dummy on a hit
    std::vector<sb::Ref<sb::ParticleSystem>> Particles;  // started on every hit
    sb::Ref<sb::Animator> animator;                      // its own; looked up when first active
    sb::Vec3 addForce;                                   // units per second, waiting for the next fixed step

    template <class Visit> void fields(Visit& v) {
        v("HitSound", HitSound);
        v("Particles", Particles);
        v("animator", animator);
        v("addForce", addForce);
    }

    void awake() override;
    void fixedUpdate() override;
    void Hit(const DamageObject& d) override;

    // The sign of the push along x: away from the attacker, toward -x when level with it.
    static float PushSign(float attackerX, float dummyX) { return attackerX < dummyX ? 1.0f : -1.0f; }
};

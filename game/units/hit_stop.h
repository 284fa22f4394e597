#pragma once
// Hit-stop: a landed blow holds the attacker's and the victim's animation still for a
// few fixed steps, the victim's model jolting side to side harder than the attacker's.
// Only while the player has it on; off, no unit ever gets one.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace sb { class SceneObject; }

class HitStop : public sb::Component {
public:
    static constexpr int kSteps = 3;           // fixed steps a plain blow holds
    static constexpr int kKnockDownSteps = 6;  // a knock-down holds twice as long
    static constexpr float kVictimShake = 0.05f;    // units the victim's model jolts
    static constexpr float kAttackerShake = 0.015f;

    // Freezes both units (their roots); the attacker may be none (a projectile's throw).
    static void Landed(sb::SceneObject* attacker, sb::SceneObject& victim, bool knockDown);

    int steps = 0;            // fixed steps still held
    float shake = 0;          // units the model jolts aside
    float savedSpeed = 1;     // the animator's rate before the hold
    sb::Vec3 rest;            // the model's local position before the hold

    template <class Visit> void fields(Visit& v) {
        v("steps", steps);
        v("shake", shake);
        v("savedSpeed", savedSpeed);
        v("rest", rest);
    }

    void fixedUpdate() override;
    void onDisable() override;

private:
    static void freeze(sb::SceneObject& unit, int steps, float shake);
    void begin(int forSteps, float jolt);
    void end();
};

/*
 * Runs a target that patrols along x in the fixed step and, when strikeInterval is above zero,
 * strikes the nearest enemy on a timer from update(). Hit() and Strike() both show themselves
 * through the one routine named "Wobble", each stopping the last before starting its own. start()
 * must have stored the model's rest rotation by then, since the wobble is measured from it and
 * ends on it.
 */
#include "game/enemies/brawl_target.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/object_template.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_body.h"
#include "game/audio/global_audio_player.h"
#include "game/units/hit_stop.h"

[[maybe_unused]] static const auto brawlTargetType = sb::registerComponent<BrawlTarget>("BrawlTarget");

void BrawlTarget::start() {
    if (model) modelRest_ = model->localRotation();
    nextStrike_ = float(time().time) + strikeInterval;
}

void BrawlTarget::fixedUpdate() {
    float x = object().position().x;
    // Between the limits direction_ is kept, so the target turns only once it has passed one: at
    // 12 it walks on, at 12.01 it heads back.
    if (x > walkLimit) direction_ = -1;
    else if (x < -walkLimit) direction_ = 1;
    if (auto* body = get<sb::PhysicsBody>()) body->setVelocity({direction_ * walkSpeed, body->velocity().y, 0});
}

void BrawlTarget::update() {
    if (strikeInterval <= 0 || float(time().time) < nextStrike_) return;
    nextStrike_ = float(time().time) + strikeInterval;
    Strike();
}

void BrawlTarget::Hit(const DamageObject& d) {
    ++hitsTaken;
    sb::Vec3 at = object().position();
    sb::SceneObject* by = d.inflictor.get();
    HitStop::Landed(by, object(), d.knockDown);
    float height = (by ? by->position().y : at.y) + d.collHeight;
    GlobalAudioPlayer::of(world()).PlaySFXAtPosition(hitSFX, at);
    if (hitEffect) sb::instantiate(world(), *hitEffect.get(), {at.x, height, at.z}, sb::Quat::identity());
    // Away from the blow: a blow from +x tips the top toward -x.
    float away = by && by->position().x < at.x ? -1.0f : 1.0f;
    // Two wobbles at once would both write the model's rotation.
    stopRoutine("Wobble");
    startRoutine(wobble(away * wobbleAngle * (d.knockDown ? 1.8f : 1.0f)), "Wobble");
    if (logHits)
        sb::log(object().name(), ": hit by ", by ? by->name() : std::string("something"), " for ", d.damage,
                d.knockDown ? " (knock-down)" : "", ", hit ", hitsTaken);
}

void BrawlTarget::Strike() {
    sb::Vec3 at = object().position();
    static const sb::LayerMask enemies = sb::Layers::mask({"Enemy"});
    auto found = sb::Physics::of(world()).overlapBox(at + sb::Vec3{0, 1, 0}, {strikeReach, 0.5f, strikeDepth},
                                                     sb::Quat::identity(), enemies);
    IDamagable* nearest = nullptr;
    sb::SceneObject* nearestObject = nullptr;
    float best = 0;
    for (sb::Collider* c : found) {
        sb::SceneObject& o = c->object();
        auto* target = o.get<IDamagable>();
        float dx = std::abs(o.position().x - at.x);
        // The first candidate is taken at whatever distance, later ones only if strictly nearer,
        // so a tie keeps the earlier; the target's own object is passed over.
        if (!target || &o == &object() || (nearest && dx >= best)) continue;
        nearest = target;
        nearestObject = &o;
        best = dx;
    }
    if (!nearest) return;
    ++strikes;
    DamageObject d(strikeDamage, &object());
    // strikes has just been raised, so with knockDownEvery 3 the strikes 3, 6 and 9 knock down;
    // the test above zero also keeps the remainder from dividing by zero.
    d.knockDown = knockDownEvery > 0 && strikes % knockDownEvery == 0;
    d.hitSFX = strikeSFX;
    d.collHeight = 1.1f;
    d.CollSize = 1;
    float toward = nearestObject->position().x < at.x ? 1.0f : -1.0f;
    stopRoutine("Wobble");
    startRoutine(wobble(toward * wobbleAngle * 0.7f), "Wobble");
    nearest->Hit(d);
}

sb::Routine BrawlTarget::wobble(float degrees) {
    if (!model) co_return;
    // A dummy on a spring: a few swings that die out.
    for (float t = 0; t < wobbleTime; t += float(time().deltaTime)) {
        float k = t / wobbleTime;
        // Starts at full tilt, crosses rest at k = 0.2 and swings to the other side by 0.4, where
        // 14 degrees have become -8.4; the fade reaches zero at k = 1.
        float angle = degrees * (1 - k) * std::cos(2.5f * 3.14159265f * k);
        model->setLocalRotation(sb::Quat::angleAxis(angle, {0, 0, 1}) * modelRest_);
        co_await sb::nextFrame();
    }
    model->setLocalRotation(modelRest_);
}

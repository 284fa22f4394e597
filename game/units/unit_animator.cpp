/*
 * Relays between a unit's root and its model. Animation events arrive by name through the
 * registered answers; awake decides whether the parent is a player, and Ready and Check4Hit then
 * go to the player's or the enemy's combat interface on the root. Effects, sounds and projectiles
 * are started within the call, while the push and the death flicker run as routines that hold
 * references across their waits, since what they point at can vanish in between.
 */
#include "game/units/unit_animator.h"

#include <cmath>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/object_template.h"
#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_body.h"
#include "engine/render/drawable.h"
#include "game/audio/global_audio_player.h"
#include "game/camera/cam_shake.h"
#include "game/camera/main_camera.h"
#include "game/units/math_utilities.h"
#include "game/units/projectile.h"
#include "game/units/projectile_spawn_pos.h"

// Animation events may call any operation with no argument or one.
[[maybe_unused]] static const auto unitAnimatorType =
    sb::registerComponent<UnitAnimator>("UnitAnimator")
        .answers("Ready", &UnitAnimator::Ready)
        .answers("Check4Hit", &UnitAnimator::Check4Hit)
        .answers("PlaySFX", &UnitAnimator::PlaySFX)
        .answers("CamShake", &UnitAnimator::CamShake)
        .answers("SpawnProjectile", &UnitAnimator::SpawnProjectile)
        .answers("SetAnimatorTrigger", &UnitAnimator::SetAnimatorTrigger)
        .answers("ShowHitEffect", &UnitAnimator::ShowHitEffect)
        .answers("ShowDefendEffect", &UnitAnimator::ShowDefendEffect)
        .answers("ShowDustEffectLand", &UnitAnimator::ShowDustEffectLand)
        .answers("ShowDustEffectJump", &UnitAnimator::ShowDustEffectJump)
        .answers("AddForce", &UnitAnimator::AddForce)
        .answers("FlickerCoroutine", &UnitAnimator::FlickerCoroutine);

void UnitAnimator::awake() {
    if (!animator) animator = get<sb::Animator>();
    sb::SceneObject* parent = object().parent();
    // Values stored in the content for isplayer and currentDirection are overwritten here, so a
    // unit that starts facing Left needs SetDirection after its creation.
    isplayer = parent && parent->compareTag("Player");
    currentDirection = DIRECTION::Right;
}

// A model without a parent counts as its own unit, so the result is never null.
sb::SceneObject* UnitAnimator::unit() const {
    sb::SceneObject* parent = object().parent();
    return parent ? parent : &object();
}

void UnitAnimator::SetAnimatorTrigger(const std::string& triggerName) {
    if (sb::Animator* a = animator.get()) a->setTrigger(triggerName);
}

void UnitAnimator::SetAnimatorBool(const std::string& name, bool state) {
    if (sb::Animator* a = animator.get()) a->setBool(name, state);
}

void UnitAnimator::SetAnimatorFloat(const std::string& name, float value) {
    if (sb::Animator* a = animator.get()) a->setFloat(name, value);
}

// Unlike Check4Hit, this stays silent when the root carries no matching combat component.
void UnitAnimator::Ready() {
    if (isplayer) {
        if (auto* combat = unit()->get<IPlayerCombat>()) combat->Ready();
    } else if (auto* enemy = unit()->get<IEnemyCombat>()) {
        enemy->Ready();
    }
}

void UnitAnimator::Check4Hit() {
    if (isplayer) {
        if (auto* combat = unit()->get<IPlayerCombat>())
            combat->CheckForHit();
        else
            sb::log("no player combat component found on scene object '", unit()->name(), "'.");
    } else if (auto* enemy = unit()->get<IEnemyCombat>()) {
        enemy->CheckForHit();
    } else {
        sb::log("no enemy AI component found on scene object '", unit()->name(), "'.");
    }
}

void UnitAnimator::PlaySFX(const std::string& sfxName) {
    GlobalAudioPlayer::of(world()).PlaySFXAtPosition(sfxName, object().position() + sb::Vec3::up());
}

void UnitAnimator::CamShake(float intensity) {
    // The leading :: picks the camera component's class; a plain CamShake would find this method
    // instead.
    if (auto* shake = FindOnMainCamera<::CamShake>(world())) shake->Shake(intensity);
}

void UnitAnimator::SpawnProjectile(const std::string& name) {
    // Only a player's model can fire; the same event on an enemy does nothing.
    if (!isplayer) return;
    auto* combat = unit()->get<IPlayerCombat>();
    if (!combat) return;
    sb::SceneObject* bone = combat->WeaponBone();
    if (!bone) {
        sb::logError("SpawnProjectile on '", object().path(), "': the player's combat has no weapon bone");
        return;
    }
    auto projectile = sb::Resources::load<sb::ObjectTemplate>(name);
    if (!projectile) {
        sb::logError("SpawnProjectile on '", object().path(), "': no object template at '", name, "'");
        return;
    }
    // A marker on the bone or below it, also in the weapon held there, moves the start.
    const ProjectileSpawnPos* marker = bone->getInChildren<ProjectileSpawnPos>();
    const sb::Vec3 at = marker ? marker->object().position() : bone->position();
    sb::SceneObject* copy = sb::instantiate(world(), *projectile, at, sb::Quat::identity());
    Projectile* p = copy ? copy->get<Projectile>() : nullptr;
    if (!p) return;
    // No facing yet is the rest one, which looks along Right; a zero would never fly.
    const DIRECTION dir = combat->CombatDirection();
    p->direction = dirValue(dir) == 0 ? DIRECTION::Right : dir;
    // Without a weapon in hand the projectile keeps the damage it was made with.
    if (const Weapon* w = combat->GetCurrentWeapon()) p->SetDamage(w->damageObject);
}

sb::SceneObject* UnitAnimator::ShowEffect(const sb::TemplateRef& effect, float height) {
    if (!effect) return nullptr;
    return sb::instantiate(world(), *effect.get(), object().position() + sb::Vec3::up() * height, sb::Quat::identity());
}

sb::SceneObject* UnitAnimator::ShowHitEffect() { return ShowEffect(HitEffect, 1.6f); }
sb::SceneObject* UnitAnimator::ShowDefendEffect() { return ShowEffect(DefendEffect, 1.3f); }
sb::SceneObject* UnitAnimator::ShowDustEffectLand() { return ShowEffect(DustEffectLand, 0.13f); }
sb::SceneObject* UnitAnimator::ShowDustEffectJump() { return ShowEffect(DustEffectJump, 0.13f); }

void UnitAnimator::AddForce(float force) { startRoutine(AddForceRoutine(force), "AddForce"); }

sb::Routine UnitAnimator::AddForceRoutine(float force) {
    // The facing when the push starts holds for the whole push.
    const float dir = float(dirValue(currentDirection));
    sb::Ref<sb::PhysicsBody> body = unit()->get<sb::PhysicsBody>();
    // With a fixed step of 0.02 s and one pass per step, t grows by 0.16 a pass, so the seventh
    // pass brings it to 1.12 and the push ends after 0.14 s.
    constexpr float rate = 8;
    float t = 0;
    co_await sb::nextFixedStep();
    while (true) {
        sb::PhysicsBody* rb = body.get();
        if (!rb) co_return;
        const float f = sb::lerp(force, rb->velocity().y, MathUtilities::Sinerp(0, 1, t));
        // The whole velocity is replaced, so a rise, a fall or a sideways motion is overwritten at
        // each pass. With several pushes running, the one that writes last in a step wins.
        rb->setVelocity({dir * f, 0, 0});
        t += world().time().fixedDeltaTime * rate;
        // Waiting for the frame and then for a fixed step allows at most one pass per frame, even
        // when several fixed steps fall into it.
        co_await sb::nextFrame();
        if (t >= 1) co_return;
        co_await sb::nextFixedStep();
    }
}

void UnitAnimator::FlickerCoroutine(float delayBeforeStart) {
    startRoutine(Flicker(delayBeforeStart), "FlickerCoroutine");
}

sb::Routine UnitAnimator::Flicker(float delayBeforeStart) {
    co_await sb::seconds(delayBeforeStart);

    // Everything that draws the unit, its shadow and particles too, not the model alone.
    std::vector<sb::Ref<sb::Drawable>> renderers;
    // The list is taken after the delay, so drawables added in the meantime blink too. Those
    // already switched off are left out, or the blinking would turn them on.
    for (sb::Drawable* r : unit()->getAllInChildren<sb::Drawable>())
        if (r->enabled()) renderers.emplace_back(r);

    if (!renderers.empty()) {
        float t = 0;
        while (t < 1) {
            const float speed = sb::lerp(15, 35, MathUtilities::Coserp(0, 1, t));
            // The sign of the sine decides between shown and hidden, and all the drawables share
            // the result, so the unit blinks as a whole.
            const bool shown = std::sin(world().time().time * speed) > 0;
            for (auto& r : renderers)
                if (sb::Drawable* d = r.get()) d->setEnabled(shown);
            // At half the frame time per pass, t reaches 1 after about 2 s of world time.
            t += world().time().deltaTime * 0.5f;
            co_await sb::nextFrame();
        }
        // The last blink may have ended on shown; hiding everything keeps the unit from staying
        // visible until its removal takes effect.
        for (auto& r : renderers)
            if (sb::Drawable* d = r.get()) d->setEnabled(false);
    }
    // This comes last because the root takes the model and this component with it. A unit with
    // nothing to draw gets here right after the delay.
    world().destroy(unit());
}

/*
 * Drives one enemy: set-up at start, walking around its target, attacking, and being hit, knocked
 * down and stood up again. enemyState ties the steps together: Move() and Hit() look it up in
 * lists of states before acting, and attacks, hits and stand-ups end in a delayed Ready() that
 * sets IDLE. Movement is only requested through SetVelocity() and reaches the physics body in
 * OnFixedUpdate(). ATTACK() chooses a blow and keeps it in lastAttack for CheckForHit() to deal,
 * so they must run in that order. A blow that Hit() accepts first cancels whatever was scheduled
 * before it.
 */
#include "game/enemies/enemy_actions.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/object_template.h"
#include "engine/core/random.h"
#include "engine/core/required_content.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_body.h"
#include "game/audio/global_audio_player.h"
#include "game/camera/cam_shake.h"
#include "game/camera/cam_slow_motion_delay.h"
#include "game/camera/main_camera.h"
#include "game/enemies/enemy_manager.h"
#include "game/frame/player_options.h"
#include "game/units/health_system.h"
#include "game/units/hit_stop.h"
#include "game/units/player_movement.h"

namespace {

const sb::RequiredResource<sb::ObjectTemplate> hitEffectTemplate{"HitEffect"};
constexpr const char* kNamesPath = "EnemyNames";
// Units inside the depth tolerance an engaging enemy keeps, so it lines up to strike.
constexpr float kEngageDepthMargin = 0.1f;

struct EnemyEvents {
    sb::Event<sb::SceneObject*> destroyed;
    sb::Event<sb::SceneObject*> knockedDown;
};

// Made on first use and then held by the world, so those who raise and those who subscribe in one
// world share the same pair of events, and separate worlds do not hear each other.
EnemyEvents& events(sb::World& world) {
    if (auto* s = world.service<EnemyEvents>()) return *s;
    return world.setService(std::make_unique<EnemyEvents>());
}

// Heading about world up of a horizontal vector, radians; 0 along +z.
float yaw(sb::Vec3 v) { return std::atan2(v.x, v.z); }

// Enemies only ever look along the ground, so a turn is a change of heading: the
// heading of `from` turned toward that of `to` by at most maxRadians. Opposite headings
// turn the positive way round. None when `from` already looks along `to`.
std::optional<float> headingToward(sb::Vec3 from, sb::Vec3 to, float maxRadians) {
    const float a = yaw(from);
    // The difference is wrapped so the turn goes the short way: from 3.0 to -3.0 rad it is -6.0,
    // which becomes about +0.28.
    float delta = yaw(to) - a;
    while (delta > sb::kPi) delta -= 2 * sb::kPi;
    while (delta <= -sb::kPi) delta += 2 * sb::kPi;
    if (std::fabs(delta) <= 1e-6f) return std::nullopt;
    return a + sb::clamp(delta, -maxRadians, maxRadians);
}

void shakeCamera(sb::World& world, float intensity) {
    if (auto* shake = FindOnMainCamera<CamShake>(world)) shake->Shake(intensity);
}

}  // namespace

sb::Event<sb::SceneObject*>& EnemyActions::OnUnitDestroy(sb::World& world) { return events(world).destroyed; }
sb::Event<sb::SceneObject*>& EnemyActions::OnKnockDown(sb::World& world) { return events(world).knockedDown; }

bool EnemyActions::inList(const std::vector<UNITSTATE>& list, UNITSTATE s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

// References already set are kept and only empty ones are looked up. health_ must be found before
// the difficulty is applied, which scales it.
void EnemyActions::OnStart() {
    if (!rb) rb = get<sb::PhysicsBody>();
    if (!capsule) capsule = get<sb::CapsuleCollider>();
    if (!animator) animator = object().getInChildren<UnitAnimator>();
    health_ = get<HealthSystem>();

    const std::string path = object().path();
    if (!health_) sb::logError("Enemy '", path, "': no HealthSystem; its hits lower nothing and it cannot die");
    if (!rb) sb::logError("Enemy '", path, "': no PhysicsBody; it cannot move");
    if (!capsule) sb::logError("Enemy '", path, "': no CapsuleCollider; it never finds the ground, walls or drops");
    if (AttackList.empty()) sb::logError("Enemy '", path, "': AttackList is empty; it idles where it would attack");
    if (auto table = DifficultyTable::Load()) ApplyDifficulty(table->row(PlayerOptions::of(world()).difficulty));

    if (pickARandomName) enemyName = GetRandomName();
    if (!target) {
        const auto players = world().findWithTag("Player");
        if (!players.empty()) target = players.front();
    }
    EnemyManager::of(world()).getActiveEnemies();
    // Hit() tests only defendableStates, so the flag takes effect by adding ATTACK to that list,
    // once.
    if (canDefendDuringAttack && !inList(defendableStates, UNITSTATE::ATTACK))
        defendableStates.push_back(UNITSTATE::ATTACK);

    sb::LayerMask mask = sb::Layers::mask({"Player"});
    if (canHitEnemies) mask |= sb::Layers::mask({"Enemy"});
    if (canHitDestroyableObjects) mask |= sb::Layers::mask({"DestroyableObject"});
    // Whatever the mask held before start is replaced by the one built from the flags.
    HitLayerMask = mask;
}

// Scales the values in place, so a second call would compound: an attackInterval of 2 at a factor
// of 0.5 becomes 1, then 0.5.
void EnemyActions::ApplyDifficulty(const DifficultyLevel& level) {
    if (level.changesNothing()) return;
    if (HealthSystem* h = health_.get()) {
        h->MaxHp = DifficultyLevel::scaled(h->MaxHp, level.enemyHealth);
        // Current health is scaled along with the maximum, so an enemy does not start with its bar
        // partly empty or overfull.
        h->CurrentHp = DifficultyLevel::scaled(h->CurrentHp, level.enemyHealth);
    }
    for (DamageObject& attack : AttackList) attack.damage = DifficultyLevel::scaled(attack.damage, level.enemyDamage);
    attackInterval *= level.attackInterval;
}

// Gives each enemy of one template its own pace. The factors multiply the present values, so a
// walkSpeed of 2 lands between 1.6 and 2.4, and a repeated call drifts further.
void EnemyActions::SetRandomValues() {
    walkSpeed *= sb::Random::range(0.8f, 1.2f);
    walkBackwardSpeed *= sb::Random::range(0.8f, 1.2f);
    attackInterval *= sb::Random::range(0.7f, 1.5f);
    KnockdownTimeout *= sb::Random::range(0.7f, 1.5f);
    KnockdownUpForce *= sb::Random::range(0.8f, 1.2f);
    KnockbackForce *= sb::Random::range(0.7f, 1.5f);
}

std::string EnemyActions::GetRandomName() {
    if (!enemyNamesList) enemyNamesList = sb::Resources::load<sb::TextAsset>(kNamesPath);
    if (!enemyNamesList) {
        sb::logError("Enemy '", object().path(), "': no list of names was found; set enemyNamesList or put one name a line in '",
                     kNamesPath, ".txt' in the content folder");
        return {};
    }
    // Empty pieces stay, so a blank line is drawn as often as a name and drawn again. A
    // carriage return splits too, so a list saved with CR LF line ends reads the same.
    std::vector<std::string> pieces(1);
    for (char c : enemyNamesList->text) {
        if (c == '\n' || c == '\r')
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    std::string name;
    // The limit on draws ends the search in a list of nothing but blank lines; the name then stays
    // empty.
    for (int draw = 0; draw < 100 && name.empty(); ++draw)
        name = pieces[size_t(sb::Random::range(0, int(pieces.size())))];
    return name;
}

void EnemyActions::SetVelocity(sb::Vec3 velocity) {
    // Only one request is held: the last one made before the fixed step replaces those before it.
    fixedVelocity = velocity;
    updateVelocity = true;
}

void EnemyActions::OnFixedUpdate() {
    if (!updateVelocity) return;
    if (sb::PhysicsBody* body = rb.get()) body->setVelocity(fixedVelocity);
    // Each request is written once; after that the body keeps to its own physics until the next
    // one.
    updateVelocity = false;
}

void EnemyActions::Move(sb::Vec3 vector, float speed) {
    // In these states the request becomes a full stop, vertical speed included, so a caller must
    // set enemyState before it calls Move().
    if (inList(NoMovementStates, enemyState)) {
        SetVelocity(sb::Vec3::zero());
        return;
    }
    const sb::PhysicsBody* body = rb.get();
    const float vy = body ? body->velocity().y : 0;
    // Writing a velocity replaces the vertical part too, so the present fall is carried over with
    // one step of gravity added: at gravity -10 and a 0.02 s step, -1 becomes -1.2.
    const float fall = physics().gravity().y * time().fixedDeltaTime;
    SetVelocity({vector.x * speed, vy + fall, vector.z * speed});
}

void EnemyActions::OnLateUpdate() {
    const UnitAnimator* ua = animator.get();
    if (!ua) return;
    const sb::Animator* a = ua->animator.get();
    if (!a || !a->applyRootMotion) return;
    sb::SceneObject& model = ua->object();
    const sb::Vec3 p = model.localPosition();
    if (p == sb::Vec3::zero()) return;
    // The offset the animation gave the model is passed on to the enemy's own object. Unless the
    // model went back to its origin, the same offset would be added again each frame.
    model.setLocalPosition(sb::Vec3::zero());
    object().translate(p * float(dirValue(currentDirection)));
}

void EnemyActions::TurnToDir(DIRECTION dir) {
    if (dir != DIRECTION::Left && dir != DIRECTION::Right) return;
    object().setRotation(sb::Quat::lookRotation({0, 0, float(dirValue(dir))}));
}

void EnemyActions::LookAtTarget(const sb::SceneObject* t) {
    if (!t) return;
    // Left stands for a target at greater or equal x, Right for one at smaller x; Hit() and the
    // knock-down follow the same sense.
    currentDirection = t->position().x < object().position().x ? DIRECTION::Right : DIRECTION::Left;
    if (UnitAnimator* a = animator.get()) a->SetDirection(currentDirection);
    const sb::Vec3 facing{0, 0, float(dirValue(currentDirection))};
    // Facing the target already: a rotation written would resync the body for nothing.
    if (const auto h = headingToward(object().forward(), facing, rotationSpeed * time().deltaTime))
        object().setRotation(sb::Quat::lookRotation({std::sin(*h), 0, std::cos(*h)}));
}

void EnemyActions::Ready() {
    // A corpse keeps DEATH: the stand-up a ground hit schedules must not wake it.
    if (isDead) return;
    // Set before Move(), which would otherwise judge the request by the state being left.
    enemyState = UNITSTATE::IDLE;
    SetAnimatorTrigger("Idle");
    SetAnimatorFloat("MovementSpeed", 0);
    Move(sb::Vec3::zero(), 0);
}

void EnemyActions::ATTACK() {
    if (!AttackPlayerAirborne) {
        const sb::SceneObject* t = target.get();
        const PlayerMovement* pm = t ? t->get<PlayerMovement>() : nullptr;
        // Leaves state, counter and lastAttackTime untouched, so the attack can be tried again
        // once the jump is over.
        if (pm && pm->jumpInProgress) return;
    }
    if (AttackList.empty()) {
        Ready();
        return;
    }
    enemyState = UNITSTATE::ATTACK;
    Move(sb::Vec3::zero(), 0);
    LookAtTarget(target.get());
    // LookAtTarget() picks the direction but may turn only part of the way; this completes the
    // turn at once, so the blow starts squarely faced.
    TurnToDir(currentDirection);

    const int n = int(AttackList.size());
    if (PickRandomAttack)
        AttackCounter = sb::Random::range(0, n);
    else
        AttackCounter = ((AttackCounter % n) + n) % n;  // content may leave it out of range
    const DamageObject& chosen = AttackList[size_t(AttackCounter)];
    SetAnimatorTrigger(chosen.animTrigger);
    // A copy, so the inflictor is filled in without changing the entry in AttackList, and
    // CheckForHit() still finds this blow after the counter has moved on.
    lastAttack = chosen;
    lastAttack.inflictor = &object();
    lastAttackTime = Now();
    // The attack lasts until this fires; a hit accepted meanwhile cancels it.
    invoke("Ready", chosen.duration);
    if (!PickRandomAttack) AttackCounter = (AttackCounter + 1) % n;
}

// Deals lastAttack to what stands in a box in front of the enemy. With a direction value of 1, x =
// 5 and collDistance 1.2, the box is centred at x = 6.2. CollSize is its full width and height,
// hitZRange its full depth, hence the halves.
void EnemyActions::CheckForHit() {
    if (isDead) return;
    const float dir = float(dirValue(currentDirection));
    const sb::Vec3 centre =
        object().position() + sb::Vec3{dir * lastAttack.collDistance, lastAttack.collHeight, 0};
    const float half = lastAttack.CollSize / 2;
    boxOverlaps(centre, {half, half, hitZRange / 2}, HitLayerMask, hits_);
    for (sb::Collider* c : hits_) {
        auto* d = c->object().get<IDamagable>();
        // With canHitEnemies the mask takes in the enemy layer, so the enemy's own collider can
        // turn up here.
        if (d && d != static_cast<IDamagable*>(this)) d->Hit(lastAttack);
    }
}

void EnemyActions::Hit(const DamageObject& d) {
    if (!inList(HitableStates, enemyState)) return;
    // Lying on the ground, an enemy is open to ground attacks alone.
    if (enemyState == UNITSTATE::KNOCKDOWNGROUNDED && !d.isGroundAttack) return;

    // A Ready() still due from an attack or an earlier hit would put the enemy back to IDLE in the
    // middle of this reaction, and a running knock-down would go on steering it.
    cancelInvokes();
    stopAllRoutines();
    if (UnitAnimator* a = animator.get()) a->stopAllRoutines();
    Move(sb::Vec3::zero(), 0);
    lastAttackTime = Now();

    // The draw runs from 0 to 99, so a defendChance of 30 blocks 30 draws in 100. A blocked blow
    // ends here, before damage, hit effect and hit stop.
    if (!d.DefenceOverride && inList(defendableStates, enemyState) && sb::Random::range(0, 100) < defendChance) {
        Defend();
        return;
    }

    const sb::Vec3 pos = object().position();
    // Projectiles and some knock-downs come without an inflictor: then the hit is taken
    // where the enemy stands, and nothing turns it.
    const sb::SceneObject* inflictor = d.inflictor.get();
    GlobalAudioPlayer::of(world()).PlaySFXAtPosition(d.hitSFX, pos);
    const float hitY = (inflictor ? inflictor->position().y : pos.y) + d.collHeight;
    ShowHitEffectAtPosition({pos.x, hitY, pos.z});
    HitStop::Landed(d.inflictor.get(), object(), d.knockDown);
    shakeCamera(world(), 0.1f);
    if (d.slowMotionEffect)
        if (auto* slow = FindOnMainCamera<CamSlowMotionDelay>(world())) slow->StartSlowMotionDelay(0.2f);

    if (HealthSystem* h = health_.get()) {
        h->SubstractHealth(d.damage);
        // At zero health nothing below runs, so no hit reaction, knock-down or Ready() is started
        // from here.
        if (h->CurrentHp == 0) return;
    }
    if (enemyState == UNITSTATE::KNOCKDOWNGROUNDED) {
        stopAllRoutines();
        enemyState = UNITSTATE::GROUNDHIT;
        GroundHit();
        return;
    }
    if (inflictor) TurnToDir(inflictor->position().x > pos.x ? DIRECTION::Left : DIRECTION::Right);
    if (d.knockDown) {
        KnockDownSequence(d.inflictor.get());
        return;
    }

    SetAnimatorTrigger(sb::Random::range(0, 2) == 0 ? "Hit1" : "Hit2");
    enemyState = UNITSTATE::HIT;
    if (inflictor) {
        LookAtTarget(inflictor);
        if (UnitAnimator* a = animator.get()) a->AddForce(-KnockbackForce);
    }
    // Reached only by a hit taken standing: ground hits and knock-downs have returned by now.
    if (enemyTactic != ENEMYTACTIC::ENGAGE) EnemyManager::of(world()).setAgressive(&object());
    invoke("Ready", hitRecoveryTime);
}

void EnemyActions::Defend() {
    enemyState = UNITSTATE::DEFEND;
    if (UnitAnimator* a = animator.get()) a->ShowDefendEffect();
    SetAnimatorTrigger("Defend");
    GlobalAudioPlayer::of(world()).PlaySFX("DefendHit");
    if (UnitAnimator* a = animator.get()) a->SetDirection(currentDirection);
}

void EnemyActions::KnockDownSequence(sb::SceneObject* inflictor) {
    // The routine gets a reference, not the pointer, because the inflictor may be gone by the time
    // the first wait is over.
    startRoutine(KnockDownRoutine(sb::ObjectRef(inflictor)), "KnockDownSequence");
}

// Carries the whole fall over many fixed steps: launch, rise, drop, slide, lying still, standing
// up. enemyState changes on the way, and Hit() relies on it: KNOCKDOWN in the air,
// KNOCKDOWNGROUNDED from the landing on, STANDUP at the end.
sb::Routine EnemyActions::KnockDownRoutine(sb::ObjectRef inflictor) {
    auto& knockDown = OnKnockDown(world());
    if (knockDown.hasSubscribers()) knockDown.raise(&object());
    enemyState = UNITSTATE::KNOCKDOWN;
    co_await sb::nextFixedStep();

    // Away from the inflictor; toward -x when there is none.
    float dir = 1;
    if (const sb::SceneObject* i = inflictor.get()) dir = i->position().x > object().position().x ? 1.0f : -1.0f;
    currentDirection = DIRECTION(int(dir));
    if (UnitAnimator* a = animator.get()) a->SetDirection(currentDirection);
    TurnToDir(currentDirection);
    SetAnimatorTrigger("KnockDown_Up");

    // IsGrounded() still reports ground a little above the floor, so the push is repeated each
    // step until the enemy is clear of it; otherwise the wait for the landing could end at once.
    while (IsGrounded()) {
        SetVelocity({KnockbackForce * -dir, KnockdownUpForce, 0});
        co_await sb::nextFixedStep();
    }
    while (rb && rb->velocity().y >= 0) co_await sb::nextFixedStep();
    SetAnimatorTrigger("KnockDown_Down");
    while (!IsGrounded()) co_await sb::nextFixedStep();

    auto& audio = GlobalAudioPlayer::of(world());
    SetAnimatorTrigger("KnockDown_End");
    audio.PlaySFXAtPosition("Drop", object().position());
    SetAnimatorFloat("MovementSpeed", 0);
    if (UnitAnimator* a = animator.get()) a->ShowDustEffectLand();
    enemyState = UNITSTATE::KNOCKDOWNGROUNDED;
    audio.PlaySFX("PlayerKnockDownVoice");
    Move(sb::Vec3::zero(), 0);
    shakeCamera(world(), 0.3f);
    if (UnitAnimator* a = animator.get()) a->ShowDustEffectLand();

    // The slide to rest: the horizontal speed fades to zero over half a second.
    const sb::Vec3 from = rb ? rb->velocity() : sb::Vec3::zero();
    const float fall = physics().gravity().y * time().fixedDeltaTime;
    for (float t = 0; t < 1;) {
        // Read anew each step, so only the horizontal speed follows the fade and a fall still
        // under way goes on.
        const float vy = rb ? rb->velocity().y : 0;
        SetVelocity(sb::Vec3::lerp({from.x, vy + fall, from.z}, {0, vy, 0}, t));
        // At a 0.02 s step t grows by 0.04, which makes about 25 steps.
        t += 2 * time().fixedDeltaTime;
        co_await sb::nextFixedStep();
    }
    Move(sb::Vec3::zero(), 0);
    // A ground hit accepted during this wait ends the routine, and GroundHitRoutine() then brings
    // the stand-up.
    co_await sb::seconds(KnockdownTimeout);

    enemyState = UNITSTATE::STANDUP;
    SetAnimatorTrigger("StandUp");
    invoke("Ready", standUpTime);
}

void EnemyActions::GroundHit() { startRoutine(GroundHitRoutine(), "GroundHit"); }

// Waits the full KnockdownTimeout afresh, so a ground hit prolongs the time on the floor. The
// state stays GROUNDHIT until Ready() sets IDLE.
sb::Routine EnemyActions::GroundHitRoutine() {
    cancelInvokes();
    GlobalAudioPlayer::of(world()).PlaySFXAtPosition("EnemyGroundPunchHit", object().position());
    SetAnimatorTrigger("GroundHit");
    co_await sb::seconds(KnockdownTimeout);
    if (!isDead) SetAnimatorTrigger("StandUp");
    invoke("Ready", standUpTime);
}

// Keeps the enemy in a band of distance around the target. With a range of 3 and a margin of 1 it
// walks in at 3 or more, backs off at 2 or less and stands in between; it also stands when the way
// is blocked.
void EnemyActions::WalkTo(float proximityRange, float movementMargin) {
    LookAtTarget(target.get());
    enemyState = UNITSTATE::WALK;
    const sb::SceneObject* t = target.get();
    if (!t) return;

    // An engager stands inside the depth tolerance of its attack range, or it could never strike.
    const float engageDepth = std::min(attackRangeDistance, hitZRange / 2 - kEngageDepthMargin);
    // CheckForHit() reaches hitZRange / 2 in depth, so the offset must stay inside that: with
    // hitZRange 2, attackRangeDistance 1.5 and ZSpread 1.4, an engaging enemy uses 0.9.
    const float z0 = enemyTactic == ENEMYTACTIC::ENGAGE ? sb::clamp(ZSpread, 0, std::max(0.0f, engageDepth)) : ZSpread;
    // Adding z0 to the enemy's own place makes it settle z0 short of the target along z, which
    // spreads a crowd over the depth.
    const sb::Vec3 d = t->position() - (object().position() + sb::Vec3{0, 0, z0});
    const auto clearAhead = [this] { return IsGrounded() && !WallSpotted() && !PitfallSpotted(); };

    if (distance >= proximityRange) {
        // Must be set before clearAhead(), because the wall and cliff probes look along
        // moveDirection.
        moveDirection = {d.x, 0, d.z};
        if (clearAhead()) {
            Move(moveDirection.normalized(), walkSpeed);
            SetAnimatorFloat("MovementSpeed", rb ? rb->velocity().sqrLength() : 0);
            return;
        }
    }
    if (distance <= proximityRange - movementMargin) {
        // Backing off goes along x alone, so the enemy keeps its lane of depth.
        moveDirection = {-d.x, 0, 0};
        if (clearAhead()) {
            Move(moveDirection.normalized(), walkBackwardSpeed);
            SetAnimatorFloat("MovementSpeed", -(rb ? rb->velocity().sqrLength() : 0));
            return;
        }
    }
    Move(sb::Vec3::zero(), 0);
    SetAnimatorFloat("MovementSpeed", 0);
}

// Tests a sphere of the capsule's radius, moved lookaheadDistance along moveDirection. Like the
// two probes below, it stores its answer in a field as well as returning it.
bool EnemyActions::WallSpotted() {
    const sb::CapsuleCollider* c = capsule.get();
    if (!c) return wallspotted = false;
    const sb::Vec3 centre = object().position() + c->center.get() + moveDirection.normalized() * lookaheadDistance;
    return wallspotted = sphereTouches(centre, c->radius, CollisionLayer);
}

bool EnemyActions::PitfallSpotted() {
    if (ignoreCliffs) return cliffSpotted = false;
    const float r = capsule ? capsule->radius.get() : 0;
    // The ray starts 0.3 above the enemy's position and is 1 long, so ground more than 0.7 below
    // that position counts as a drop. Only the x part of the heading moves it: at (0.6, 0, 0.8)
    // with radius and lookahead both 0.5, it starts 0.6 ahead.
    const sb::Vec3 origin =
        object().position() + sb::Vec3{(r + lookaheadDistance) * moveDirection.normalized().x, 0.3f, 0};
    return cliffSpotted = !rayHits(origin, sb::Vec3::down(), 1, CollisionLayer);
}

bool EnemyActions::IsGrounded() {
    const sb::CapsuleCollider* c = capsule.get();
    if (!c) return isGrounded = false;
    const sb::Bounds b = c->bounds();
    // The lower end lies 0.1 above the collider's bottom and the radius reaches on from there: at
    // radius 0.4 the probe touches ground up to 0.3 beneath the enemy.
    const sb::Vec3 low = b.center - sb::Vec3{0, b.extents.y - 0.1f, 0};
    return isGrounded = capsuleTouches(b.center, low, c->radius, CollisionLayer);
}

void EnemyActions::ShowHitEffectAtPosition(sb::Vec3 pos) {
    if (auto effect = hitEffectTemplate.load()) sb::instantiate(world(), *effect, pos, sb::Quat::identity());
}

// Only tells the subscribers; the object itself is not removed here.
void EnemyActions::DestroyUnit() {
    auto& destroyed = OnUnitDestroy(world());
    if (destroyed.hasSubscribers()) destroyed.raise(&object());
}

void EnemyActions::SetAnimatorTrigger(const std::string& name) {
    if (UnitAnimator* a = animator.get()) a->SetAnimatorTrigger(name);
}

void EnemyActions::SetAnimatorFloat(const std::string& name, float value) {
    if (UnitAnimator* a = animator.get()) a->SetAnimatorFloat(name, value);
}

void EnemyActions::SetAnimatorBool(const std::string& name, bool value) {
    if (UnitAnimator* a = animator.get()) a->SetAnimatorBool(name, value);
}

// Frame code and fixed steps run on different clocks, so a time stamp is taken from the one in
// force at the call.
double EnemyActions::Now() const {
    const sb::Time& t = time();
    return t.inFixedStep ? t.fixedTime : t.time;
}

// Looked up once and kept, since walking alone asks for several probes per call.
sb::Physics& EnemyActions::physics() {
    if (!physics_) physics_ = &sb::Physics::of(world());
    return *physics_;
}

bool EnemyActions::sphereTouches(sb::Vec3 centre, float radius, sb::LayerMask mask) {
    return physics().checkSphere(centre, radius, mask);
}

bool EnemyActions::capsuleTouches(sb::Vec3 a, sb::Vec3 b, float radius, sb::LayerMask mask) {
    return physics().checkCapsule(a, b, radius, mask);
}

bool EnemyActions::rayHits(sb::Vec3 origin, sb::Vec3 direction, float length, sb::LayerMask mask) {
    return physics().raycast(origin, direction, length, mask).has_value();
}

void EnemyActions::boxOverlaps(sb::Vec3 centre, sb::Vec3 halfExtents, sb::LayerMask mask,
                               std::vector<sb::Collider*>& out) {
    // CheckForHit() passes its member hits_ as `out`, so the vector is kept from one blow to the
    // next.
    physics().overlapBox(out, centre, halfExtents, sb::Quat::identity(), mask);
}

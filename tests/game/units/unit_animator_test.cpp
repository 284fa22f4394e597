/*
 * Runs a unit animator in a small simulated world and checks what it causes around it: animation
 * parameters, combat calls, body velocity, blinking renderers, spawned effects and projectiles,
 * camera shake and sound. A typical test builds a tagged root with a model child through makeUnit,
 * calls the animator on the model, steps the world if the effect needs time, and reads the outcome
 * from the scene or from recording components on the root. The tag matters throughout, since it
 * decides whether player or enemy logic is addressed. Building a unit again replaces the fixture's
 * pointers, so anything wanted from the earlier unit has to be read first.
 */
#include "game/units/unit_animator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object_template.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_body.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/audio/sound_player_fixture.h"
#include "game/camera/cam_shake.h"
#include "game/units/projectile.h"
#include "game/units/projectile_spawn_pos.h"

namespace {

// Frames last about 0.0167 s and physics steps 0.02 s, so the two do not line up. Velocities are
// therefore recorded per fixed step and not read after each frame.
constexpr float kStep = 0.02f;
constexpr float kFrame = 1.0f / 60.0f;

// Stand-ins for the combat logic on a unit's root, writing down what reaches them.
struct TestPlayerCombat : sb::Component, IPlayerCombat {
    // Kept in order of arrival, so comparing the whole list checks the order and the number of
    // calls as well as their names.
    std::vector<std::string> calls;
    // Empty until a test sets it; WeaponBone() then gives null, which is the case of a player
    // without a bone.
    sb::ObjectRef weaponBone;
    template <class Visit> void fields(Visit&) {}
    void Ready() override { calls.push_back("Ready"); }
    void CheckForHit() override { calls.push_back("CheckForHit"); }
    DIRECTION direction = DIRECTION::Right;
    // The component shares ownership and lends out a raw pointer, which is null while no weapon is
    // held.
    std::shared_ptr<Weapon> weapon;
    sb::SceneObject* WeaponBone() const override { return weaponBone.get(); }
    DIRECTION CombatDirection() const override { return direction; }
    Weapon* GetCurrentWeapon() const override { return weapon.get(); }
};
// Registration happens as a side effect of initializing this constant, before main runs the tests.
// Nothing reads the value, hence the attribute.
[[maybe_unused]] const auto testPlayerCombatType = sb::registerComponent<TestPlayerCombat>("UnitAnimTestPlayerCombat");

// A type of its own with its own list, so a call sent to the wrong side shows up there instead of
// being mistaken for the right one.
struct TestEnemyCombat : sb::Component, IEnemyCombat {
    std::vector<std::string> calls;
    template <class Visit> void fields(Visit&) {}
    void Ready() override { calls.push_back("Ready"); }
    void CheckForHit() override { calls.push_back("CheckForHit"); }
};
[[maybe_unused]] const auto testEnemyCombatType = sb::registerComponent<TestEnemyCombat>("UnitAnimTestEnemyCombat");

// Writes down the body's velocity at every fixed step, before physics moves it.
struct VelocityLog : sb::Component {
    std::vector<sb::Vec3> seen;
    template <class Visit> void fields(Visit&) {}
    // Reads the body without a null check, so this component belongs only on an object that has a
    // PhysicsBody.
    void fixedUpdate() override { seen.push_back(get<sb::PhysicsBody>()->velocity()); }
};
[[maybe_unused]] const auto velocityLogType = sb::registerComponent<VelocityLog>("UnitAnimTestVelocityLog");

struct UnitAnimatorTest : testing::Test {
    sb::World world;
    sb::SceneObject* root = nullptr;
    sb::SceneObject* model = nullptr;
    UnitAnimator* ua = nullptr;

    // The expected fall speed in the push test is worked out from kStep, so the world has to use
    // the same step.
    UnitAnimatorTest() { world.time().fixedDeltaTime = kStep; }

    // A unit as templates build it: root with the body, model child with the animator.
    void makeUnit(const char* tag, bool playerCombat = false, bool enemyCombat = false) {
        // The scope stays open to the end of the method, so the animator's creation-time setup
        // runs when the tag, the body and the combat components are all in place.
        sb::World::BuildScope build(world);
        // A second call in the same test makes a new unit and repoints root, model and ua; the
        // earlier unit stays in the world unless the test destroys it.
        root = world.create("Unit");
        root->setTag(tag);
        root->setPosition({4, 0, 1});
        root->add<sb::PhysicsBody>()->setFreezeRotation(true, true, true);
        root->add<sb::CapsuleCollider>()->center = {0, 1, 0};
        if (playerCombat) root->add<TestPlayerCombat>();
        if (enemyCombat) root->add<TestEnemyCombat>();
        model = world.create("Model", root);
        // With the root at (4, 0, 1) the model stands at (4, 0.5, 1), so something placed at the
        // root or the origin by mistake misses the expected position.
        model->setLocalPosition({0, 0.5f, 0});
        model->add<sb::Animator>();
        ua = model->add<UnitAnimator>();
    }

    // A missing component also gives an empty list, so an expected empty list holds both for a
    // component that was not called and for one that was never added.
    std::vector<std::string> playerCalls() const {
        auto* c = root->get<TestPlayerCombat>();
        return c ? c->calls : std::vector<std::string>{};
    }
    std::vector<std::string> enemyCalls() const {
        auto* c = root->get<TestEnemyCombat>();
        return c ? c->calls : std::vector<std::string>{};
    }

    // Needs a unit first, since it writes to the model's animator. A failed parse ends only this
    // helper: the test is marked failed with the parser's message, but its remaining lines still
    // run.
    void useController(const std::string& json) {
        std::string error;
        auto c = sb::parseController(json, "test.controller.json", error);
        ASSERT_NE(c, nullptr) << error;
        model->get<sb::Animator>()->controller = sb::AssetRef<sb::AnimatorController>(c);
    }
};

TEST_F(UnitAnimatorTest, AtCreationFindsItsAnimatorTellsThePlayerByTagAndFacesRight) {
    {
        sb::World::BuildScope build(world);
        root = world.create("Unit");
        root->setTag("Player");
        model = world.create("Model", root);
        model->add<sb::Animator>();
        ua = model->add<UnitAnimator>();
        // Set while the scope is still open; the creation-time setup runs at its closing brace and
        // puts Right over this value, as the check below shows.
        ua->currentDirection = DIRECTION::Left;
    }
    EXPECT_EQ(ua->animator.get(), model->get<sb::Animator>());
    EXPECT_TRUE(ua->isplayer);
    EXPECT_EQ(ua->currentDirection, DIRECTION::Right);

    // The second unit shows the other tag, and that a direction set after creation is kept.
    makeUnit("Enemy");
    EXPECT_FALSE(ua->isplayer);
    ua->SetDirection(DIRECTION::Left);
    EXPECT_EQ(ua->currentDirection, DIRECTION::Left);
}

TEST_F(UnitAnimatorTest, PassesParametersAndTriggersToTheStateMachine) {
    makeUnit("Player");
    useController(R"({"parameters": {"MovementSpeed": 0.0, "Run": false, "JumpUp": "trigger"},
                      "states": [{"name": "Idle"}]})");
    ua->SetAnimatorFloat("MovementSpeed", 4.5f);
    ua->SetAnimatorBool("Run", true);
    ua->SetAnimatorTrigger("JumpUp");
    auto* a = model->get<sb::Animator>();
    EXPECT_FLOAT_EQ(a->getFloat("MovementSpeed"), 4.5f);
    EXPECT_TRUE(a->getBool("Run"));
    // No frame runs between setting and reading, so no transition has had a chance to use up the
    // trigger.
    EXPECT_TRUE(a->getBool("JumpUp"));
}

struct ForwardCase {
    const char* what;
    const char* tag;
    bool playerCombat, enemyCombat;
    std::vector<std::string> player, enemy;
    const char* logLine;  // empty: no line
};
// GoogleTest finds this overload by argument type and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const ForwardCase& c, std::ostream* os) { *os << c.what; }

class UnitAnimatorForwarding : public UnitAnimatorTest, public testing::WithParamInterface<ForwardCase> {};

TEST_P(UnitAnimatorForwarding, ReadyAndCheck4HitReachTheCombatLogicTheTagCallsFor) {
    const ForwardCase& c = GetParam();
    makeUnit(c.tag, c.playerCombat, c.enemyCombat);
    // Opened after the unit is built, so only lines logged by the two calls below are counted.
    sb::LogCapture log;
    ua->Ready();
    ua->Check4Hit();
    EXPECT_EQ(playerCalls(), c.player);
    EXPECT_EQ(enemyCalls(), c.enemy);
    if (*c.logLine) {
        // Two calls are made but one line is expected, so the missing component must not be
        // reported for both.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].text, c.logLine);
        EXPECT_EQ(log.lines()[0].level, sb::LogLevel::Info);
    } else {
        EXPECT_TRUE(log.lines().empty());
    }
}

// The order in which the test makes its calls; Check4Hit on the animator arrives as CheckForHit on
// the combat logic.
const std::vector<std::string> kBoth = {"Ready", "CheckForHit"};

// The first two cases carry both components, so the tag alone decides. The last two carry only the
// other side's component, so falling back to it would show up as recorded calls.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnitAnimatorForwarding,
    testing::Values(
        ForwardCase{"player", "Player", true, true, kBoth, {}, ""},
        ForwardCase{"enemy", "Enemy", true, true, {}, kBoth, ""},
        ForwardCase{"player without combat", "Player", false, true, {}, {},
                    "no player combat component found on scene object 'Unit'."},
        ForwardCase{"enemy without AI", "Enemy", true, false, {}, {},
                    "no enemy AI component found on scene object 'Unit'."}));

TEST_F(UnitAnimatorTest, AnimationEventsReachTheUnitsCombatLogic) {
    makeUnit("Enemy", false, true);
    useController(R"({"states": [{"name": "Attack", "clip": {"length": 0.3, "events": [
                        {"time": 0.1, "call": "Check4Hit"}, {"time": 0.25, "call": "Ready"}]}}]})");
    sb::LogCapture log;
    // At 0.2 s the clip has passed the event at 0.1 s but not the one at 0.25 s.
    world.runSeconds(0.2f, kFrame);
    EXPECT_EQ(enemyCalls(), std::vector<std::string>{"CheckForHit"});
    // Ends near 0.3 s, beyond the second event and well short of 0.1 s into another round, so
    // neither event can be counted twice.
    world.runSeconds(0.1f, kFrame);
    EXPECT_EQ(enemyCalls(), (std::vector<std::string>{"CheckForHit", "Ready"}));
    EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

// A state whose exit notifies, and one whose exit does not; the unit goes
// Attack -> Guard -> Idle, one state per second.
const char* kNotifyingController = R"({
  "states": [
    {"name": "Attack", "behaviours": [{"type": "StateMachineFunctions", "NotifyAnimatorOnFinish": true}]},
    {"name": "Guard", "behaviours": [{"type": "StateMachineFunctions"}]},
    {"name": "Idle"}],
  "transitions": [{"from": "Attack", "to": "Guard", "exitTime": 1}, {"from": "Guard", "to": "Idle", "exitTime": 1}]})";

TEST_F(UnitAnimatorTest, LeavingANotifyingStateMakesTheCombatLogicReady) {
    for (const char* tag : {"Player", "Enemy"}) {
        SCOPED_TRACE(tag);
        makeUnit(tag, true, true);
        useController(kNotifyingController);
        // Stops short of the exit at one second, to show that entering or staying in the state
        // notifies nobody.
        world.runSeconds(0.9f, kFrame);
        EXPECT_TRUE(playerCalls().empty() && enemyCalls().empty());
        // About 1.1 s in all, so Attack has been left for Guard.
        world.runSeconds(0.2f, kFrame);
        std::vector<std::string> ready = {"Ready"};
        EXPECT_EQ(std::string(tag) == "Player" ? playerCalls() : enemyCalls(), ready);
        // Leaving the state without the flag tells nobody.
        world.runSeconds(1.0f, kFrame);
        EXPECT_TRUE(model->get<sb::Animator>()->isInState("Idle"));
        // The sum over both sides is still the one call from leaving Attack, which also rules out
        // a call to the side the tag does not name.
        EXPECT_EQ(playerCalls().size() + enemyCalls().size(), 1u);
        // Removes the unit before the next tag's round, so the two rounds do not share a world
        // with each other's unit.
        world.destroyImmediate(root);
    }
}

struct PushCase {
    const char* what;
    DIRECTION facing;
    float force;
    float sign;  // of the first velocity's x
};
void PrintTo(const PushCase& c, std::ostream* os) { *os << c.what; }

class UnitAnimatorPush : public UnitAnimatorTest, public testing::WithParamInterface<PushCase> {};

// Gravity works on the free-falling body between the routine's writes, so each write
// finds a vertical speed of -g × step; zeroed vertical speeds mark the writes.
TEST_P(UnitAnimatorPush, SetsSevenFadingVelocitiesAlongTheFacingAtStart) {
    const PushCase& c = GetParam();
    makeUnit("Player");
    // Sits on the root because the body is there, while the animator that pushes it is on the
    // model.
    auto* recorder = root->add<VelocityLog>();
    ua->SetDirection(c.facing);
    ua->AddForce(c.force);
    // A turn during the push does not change its direction.
    ua->SetDirection(c.facing == DIRECTION::Right ? DIRECTION::Left : DIRECTION::Right);
    world.runSeconds(0.5f, kFrame);

    const float vy = sb::Physics::of(world).gravity().y * kStep;
    const float dir = float(dirValue(c.facing));
    // Picks out the steps that follow a write: the routine leaves the vertical speed at exactly
    // zero, and the test on x drops steps in which the unit has no sideways speed yet.
    std::vector<float> writes;
    for (sb::Vec3 v : recorder->seen)
        if (v.y == 0 && v.x != 0) writes.push_back(v.x);
    ASSERT_EQ(writes.size(), 7u);
    // Sinerp weights for t = 0, 0.16, ..., 0.96, fading from the force to the vertical speed.
    for (size_t i = 0; i < writes.size(); ++i) {
        // The weight climbs from 0 and flattens towards 1. For i = 3, t is 0.48 and the weight
        // about 0.68; with a force of 5 and a vertical speed of -0.2 the value is 5 - 5.2 × 0.68,
        // about 1.44, before the facing's sign.
        const float w = std::sin(0.16f * float(i) * 3.14159265f / 2);
        EXPECT_NEAR(writes[i], dir * (c.force + (vy - c.force) * w), 1e-3f) << "write " << i;
    }
    EXPECT_FLOAT_EQ(writes[0], c.sign * std::fabs(c.force));
    // At t = 0.96 the weight is about 0.998, so some 0.01 of the way from a force of 5 is left,
    // which the tolerance of 0.02 covers.
    EXPECT_NEAR(writes[6], dir * vy, 0.02f);
    EXPECT_FALSE(ua->isRoutineRunning("AddForce"));
}

// Both facings are paired with both signs of force, so the start direction must come from their
// product and not from either one alone.
INSTANTIATE_TEST_SUITE_P(Cases, UnitAnimatorPush,
                         testing::Values(PushCase{"forward facing right", DIRECTION::Right, 5, -1},
                                         PushCase{"forward facing left", DIRECTION::Left, 5, 1},
                                         PushCase{"backwards facing right", DIRECTION::Right, -1.5f, 1},
                                         PushCase{"backwards facing left", DIRECTION::Left, -1.5f, -1}));

TEST_F(UnitAnimatorTest, StoppingItsRoutinesEndsAPush) {
    makeUnit("Player");
    auto* recorder = root->add<VelocityLog>();
    ua->AddForce(5);
    world.runSeconds(0.05f, kFrame);
    ua->stopAllRoutines();
    // Drops the steps recorded during the push, so the list holds only velocities seen after the
    // stop.
    recorder->seen.clear();
    world.runSeconds(0.2f, kFrame);
    // Falling freely in the air, nothing changes the speed along x any more.
    ASSERT_FALSE(recorder->seen.empty());
    // The unit faces right, so the push goes towards negative x. Requiring real speed here keeps
    // the next check from passing on a body that never moved.
    EXPECT_LT(recorder->seen.front().x, -1);
    for (sb::Vec3 v : recorder->seen) EXPECT_FLOAT_EQ(v.x, recorder->seen.front().x);
}

TEST_F(UnitAnimatorTest, FlickerWithoutRenderersDestroysTheUnitRightAfterTheDelay) {
    makeUnit("Enemy");
    // A reference that turns false once the object is gone; the raw root pointer could not be
    // tested after that.
    sb::ObjectRef unit = root;
    ua->FlickerCoroutine(0.5f);
    // Just short of the 0.5 s delay; the next stretch crosses it. With nothing to blink, no
    // flicker time is added before the destruction.
    world.runSeconds(0.45f, kFrame);
    EXPECT_TRUE(unit);
    world.runSeconds(0.1f, kFrame);
    EXPECT_FALSE(unit);
}

TEST_F(UnitAnimatorTest, FlickerBlinksFasterForTwoSecondsThenHidesAndDestroysTheUnit) {
    makeUnit("Enemy");
    sb::SceneObject* body = world.create("Body", model);
    auto* torso = body->add<sb::MeshRenderer>();
    auto* head = world.create("Head", body)->add<sb::MeshRenderer>();
    auto* hidden = world.create("Spare", body)->add<sb::MeshRenderer>();
    // Switched off before the flicker starts, so it must stay off even in the frames where the
    // others are shown.
    hidden->setEnabled(false);
    sb::ObjectRef unit = root;

    ua->FlickerCoroutine(0.25f);
    // Still inside the delay of 0.25 s, so nothing may have been hidden yet.
    world.runSeconds(0.24f, kFrame);
    EXPECT_TRUE(torso->enabled() && head->enabled());

    // Count the switches in the first and the last half second of the flicker.
    int early = 0, late = 0, shownFrames = 0, hiddenFrames = 0;
    bool last = torso->enabled();
    // 117 frames. With the 0.24 s already run this ends near 2.19 s, before the delay and two
    // seconds of flicker are over at 2.25 s.
    const int frames = int(std::lround(1.95f / kFrame));
    for (int i = 0; i < frames && unit; ++i) {
        world.frame(kFrame);
        // Checked again after the frame, because the renderers die with the unit and must not be
        // read then.
        if (!unit) break;
        EXPECT_EQ(head->enabled(), torso->enabled());
        EXPECT_FALSE(hidden->enabled());
        (torso->enabled() ? shownFrames : hiddenFrames)++;
        // Counts changes, not hidden frames: the first 30 frames go to early and the last 30, from
        // frame 87 on, to late.
        if (torso->enabled() != last) {
            if (i < 30) ++early;
            else if (i >= frames - 30) ++late;
        }
        last = torso->enabled();
    }
    ASSERT_TRUE(unit) << "destroyed before two seconds of flicker";
    EXPECT_GT(shownFrames, 20);
    EXPECT_GT(hiddenFrames, 20);
    EXPECT_GT(late, early);

    // Carries the clock past 2.25 s, when the unit has to be gone.
    world.runSeconds(0.15f, kFrame);
    EXPECT_FALSE(unit);
}

// Whatever draws the unit blinks together: the model's meshes, its particles (a
// weapon's glow) and what hangs on the root beside the model (its shadow).
TEST_F(UnitAnimatorTest, FlickerHidesAndShowsEveryRendererOfTheUnitTogether) {
    makeUnit("Enemy");
    auto* torso = world.create("Body", model)->add<sb::MeshRenderer>();
    auto* glow = world.create("Glow", model)->add<sb::ParticleSystem>();
    glow->looping = true;
    auto* shadow = world.create("Shadow", root)->add<sb::MeshRenderer>();
    auto* spare = world.create("Spare", root)->add<sb::ParticleSystem>();
    spare->setEnabled(false);
    sb::ObjectRef unit = root;

    ua->FlickerCoroutine(0);
    int shownFrames = 0, hiddenFrames = 0;
    // 110 frames are about 1.83 s. With no delay the unit lives for two seconds, so the renderer
    // pointers stay valid through the loop, and the 0.3 s after it crosses the end.
    for (int i = 0; i < 110 && unit; ++i) {
        world.frame(kFrame);
        EXPECT_EQ(glow->enabled(), torso->enabled()) << "frame " << i;
        EXPECT_EQ(shadow->enabled(), torso->enabled()) << "frame " << i;
        EXPECT_FALSE(spare->enabled()) << "frame " << i;
        (torso->enabled() ? shownFrames : hiddenFrames)++;
    }
    EXPECT_GT(shownFrames, 20);
    EXPECT_GT(hiddenFrames, 20);
    world.runSeconds(0.3f, kFrame);
    EXPECT_FALSE(unit);
}

// Builds a template in memory, without a resource file. Its root is turned by 45 degrees, so a
// spawned copy that kept the template's own rotation would fail the rotation check.
std::shared_ptr<sb::ObjectTemplate> effectTemplate(const char* name) {
    auto t = std::make_shared<sb::ObjectTemplate>();
    t->root_->name = name;
    t->root_->rotation = sb::Quat::euler(0, 45, 0);
    t->complete_ = true;
    return t;
}

TEST_F(UnitAnimatorTest, EffectsAppearAboveTheModelUnturnedAndOnlyWhenSet) {
    makeUnit("Player");
    // Turns the unit as well, so an effect that took over the unit's rotation would be caught too.
    root->setRotation(sb::Quat::euler(0, 90, 0));
    EXPECT_EQ(ua->ShowHitEffect(), nullptr);

    ua->HitEffect = effectTemplate("Hit");
    ua->DefendEffect = effectTemplate("Defend");
    ua->DustEffectLand = effectTemplate("Land");
    ua->DustEffectJump = effectTemplate("Jump");
    struct Expect {
        sb::SceneObject* made;
        const char* name;
        float height;
    };
    const sb::Vec3 at = model->position();
    // All four effects are made while this list is built, before the first check. The hit effect,
    // for example, belongs at 0.5 + 1.6 = 2.1 above the ground.
    for (const Expect& e : {Expect{ua->ShowHitEffect(), "Hit", 1.6f}, Expect{ua->ShowDefendEffect(), "Defend", 1.3f},
                            Expect{ua->ShowDustEffectLand(), "Land", 0.13f},
                            Expect{ua->ShowDustEffectJump(), "Jump", 0.13f}}) {
        SCOPED_TRACE(e.name);
        ASSERT_NE(e.made, nullptr);
        EXPECT_EQ(e.made->name(), e.name);
        // The effect is a root object of its own, so it does not move or vanish with the unit.
        EXPECT_EQ(e.made->parent(), nullptr);
        EXPECT_NEAR(e.made->position().x, at.x, 1e-5f);
        EXPECT_NEAR(e.made->position().y, at.y + e.height, 1e-5f);
        EXPECT_NEAR(e.made->position().z, at.z, 1e-5f);
        EXPECT_NEAR(sb::Quat::angle(e.made->rotation(), sb::Quat::identity()), 0, 1e-3f);
    }
}

TEST_F(UnitAnimatorTest, CamShakeShakesTheMainCameraWhenItCan) {
    makeUnit("Player");
    ua->CamShake(0.5f);  // no camera: nothing
    sb::SceneObject* camera = world.create("Main Camera");
    camera->setTag("MainCamera");
    camera->add<sb::Camera>();
    ua->CamShake(0.5f);  // a camera without the shake: nothing
    auto* shake = camera->add<CamShake>();
    // The curve stays at 1, so the camera's offset equals the strength passed in, 0.5.
    shake->camShakeY = sb::AnimationCurve::constant(0, 1, 1);
    // Gives the newly added component a frame to start before it is asked to shake.
    world.frame(kFrame);
    ua->CamShake(0.5f);
    EXPECT_TRUE(shake->isRoutineRunning("DoShake"));
    // No frame has run since the call, so the first offset must be applied within the call itself.
    EXPECT_FLOAT_EQ(camera->localPosition().y, 0.5f);
}

TEST_F(UnitAnimatorTest, SpawnProjectileCreatesTheTemplateAtThePlayersWeaponBone) {
    makeUnit("Player", true);
    sb::SceneObject* bone = world.create("Hand", model);
    bone->setLocalPosition({0.3f, 1.1f, 0.2f});
    sb::LogCapture log;
    // Looks only at root objects, so a copy parented to the unit or the bone would not be counted.
    auto countCopies = [&] {
        int n = 0;
        for (sb::SceneObject* r : world.roots())
            if (r->name() == "HitEffect" && !r->isDestroyed()) ++n;
        return n;
    };

    ua->SpawnProjectile("HitEffect");  // no weapon bone yet
    EXPECT_EQ(countCopies(), 0);
    EXPECT_TRUE(log.containsError("no weapon bone"));

    root->get<TestPlayerCombat>()->weaponBone = bone;
    ua->SpawnProjectile("HitEffect");
    ASSERT_EQ(countCopies(), 1);
    // The newest root comes last, so this is the copy just spawned.
    sb::SceneObject* copy = world.roots().back();
    EXPECT_NEAR((copy->position() - bone->position()).length(), 0, 1e-5f);

    // Forgets the earlier missing-bone error, so the next check sees only what the unknown
    // template logs.
    log.clear();
    ua->SpawnProjectile("Projectiles/NoSuchThing");
    EXPECT_EQ(countCopies(), 1);
    EXPECT_TRUE(log.containsError("Projectiles/NoSuchThing"));

    // Enemies do not throw through their animator.
    makeUnit("Enemy", true);
    ua->SpawnProjectile("HitEffect");
    EXPECT_EQ(countCopies(), 1);
}

// The spawn point is a marker at or below the bone (here in the weapon held there); the
// projectile flies the way the player faces and carries the held weapon's attack.
TEST_F(UnitAnimatorTest, SpawnProjectileStartsAtTheMarkerAlongTheFacingWithTheWeaponsAttack) {
    makeUnit("Player", true);
    sb::SceneObject* bone = world.create("Hand", model);
    bone->setLocalPosition({0.3f, 1.1f, 0.2f});
    // The marker sits two levels below the bone, so a search of direct children alone would miss
    // it.
    sb::SceneObject* marker = world.create("Tip", world.create("HeldKnife", bone));
    marker->setLocalPosition({0, 0.2f, 0});
    marker->add<ProjectileSpawnPos>();
    auto* combat = root->get<TestPlayerCombat>();
    combat->weaponBone = bone;
    // Returns the last live projectile among the roots, so an earlier one has to be destroyed
    // before the next throw for the result to be clear.
    auto thrown = [&] {
        Projectile* found = nullptr;
        for (sb::SceneObject* r : world.roots())
            if (auto* p = r->get<Projectile>(); p && !r->isDestroyed()) found = p;
        return found;
    };

    combat->direction = DIRECTION::Left;
    ua->SpawnProjectile("Weapons/ThrownKnife");
    Projectile* bare = thrown();
    ASSERT_NE(bare, nullptr);
    EXPECT_NEAR((bare->object().position() - marker->position()).length(), 0, 1e-5f);
    EXPECT_EQ(bare->direction, DIRECTION::Left);
    EXPECT_EQ(bare->damage.damage, 0) << "no weapon held: the template's own attack";
    world.destroy(&bare->object());
    // Gives the requested destruction a frame to finish before the next throw.
    world.runFrames(1, 0.02f);

    combat->direction = DIRECTION::Right;
    combat->weapon = std::make_shared<Weapon>();
    // The damage of 33 differs from the template's 0, so it can only have come from the held
    // weapon.
    combat->weapon->damageObject = DamageObject(33, root);
    ua->SpawnProjectile("Weapons/ThrownKnife");
    Projectile* armed = thrown();
    ASSERT_NE(armed, nullptr);
    EXPECT_EQ(armed->direction, DIRECTION::Right);
    EXPECT_EQ(armed->damage.damage, 33);
    EXPECT_EQ(armed->damage.inflictor.get(), root);
    world.destroy(&armed->object());
    world.runFrames(1, 0.02f);

    // Before any direction input the player stands in the rest facing, Right.
    combat->direction = DIRECTION(0);
    ua->SpawnProjectile("Weapons/ThrownKnife");
    ASSERT_NE(thrown(), nullptr);
    EXPECT_EQ(thrown()->direction, DIRECTION::Right);
}

struct UnitAnimatorSound : sbtest::SoundPlayerFixture {};

TEST_F(UnitAnimatorSound, PlaySfxSoundsOneUnitAboveTheModel) {
    AudioPlayer* player = makePlayer({sbtest::soundItem("PunchWoosh", {sb::test::tone(0.3)})});
    sb::SceneObject* root = world.create("Unit");
    sb::SceneObject* model = world.create("Model", root);
    root->setPosition({2, 0, -1});
    model->setLocalPosition({0, 0.25f, 0});
    auto* ua = model->add<UnitAnimator>();
    ua->PlaySFX("PunchWoosh");
    auto sounds = childrenNamed(player->object(), "PunchWoosh");
    ASSERT_EQ(sounds.size(), 1u);
    // The height is the model's 0.25 plus 1. These values have exact float forms, so plain
    // equality works.
    EXPECT_EQ(sounds[0]->position(), (sb::Vec3{2, 1.25f, -1}));
}

}  // namespace

/*
 * Checks how a training dummy answers a blow: it stores a push away from the attacker, sets off
 * its animation trigger and particles, and hands the push to its body at the next fixed step. The
 * tests call Hit directly, look at the stored push, then run one frame and look at the body's
 * velocity. Without an animator the dummy must report it once and take no notice of blows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/controller.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_body.h"
#include "engine/render/particle_system.h"
#include "game/units/training_dummy.h"

namespace {

constexpr float kStep = 0.02f;  // s; one frame is one fixed step

struct TrainingDummyTest : testing::Test {
    sb::World world;
    sb::SceneObject* dummyObject = nullptr;
    TrainingDummy* dummy = nullptr;
    sb::Animator* anim = nullptr;
    sb::PhysicsBody* body = nullptr;
    sb::ParticleSystem* puff = nullptr;

    TrainingDummyTest() { world.time().fixedDeltaTime = kStep; }

    // The ASSERT inside leaves this function alone, not the calling test.
    void makeDummy(bool withAnimator = true) {
        sb::World::BuildScope build(world);
        dummyObject = world.create("Dummy");
        dummyObject->setPosition({3, 0, 0});
        dummy = dummyObject->add<TrainingDummy>();
        if (withAnimator) {
            anim = dummyObject->add<sb::Animator>();
            std::string error;
            // The controller has a Hit trigger but no transition to use it up, so the tests can
            // read it after a blow and must reset it themselves.
            auto c = sb::parseController(R"({"parameters": {"Hit": "trigger"}, "states": [{"name": "Idle"}]})",
                                         "dummy.controller.json", error);
            ASSERT_NE(c, nullptr) << error;
            anim->controller = sb::AssetRef<sb::AnimatorController>(c);
        }
        body = dummyObject->add<sb::PhysicsBody>();
        body->useGravity = false;
        dummyObject->add<sb::CapsuleCollider>();
        sb::SceneObject* p = world.create("Puff", dummyObject);
        puff = p->add<sb::ParticleSystem>();
        // Kept silent at the start, so that playing particles prove a hit.
        puff->playOnAwake = false;
        dummy->Particles = {sb::Ref<sb::ParticleSystem>(puff)};
    }
    // The attacker stands 5 units off in z, so a push along the line between the two would show up
    // in z; the expected push has x alone.
    DamageObject blowFrom(float x, float knockBack) {
        sb::SceneObject* by = world.create("Attacker");
        by->setPosition({x, 0, 5});
        DamageObject d(3, by);
        d.knockBackForce = knockBack;
        return d;
    }
};

TEST_F(TrainingDummyTest, ABlowPushesItAwayFromTheAttackerAtTheNextFixedStepOnce) {
    struct Case { const char* what; float attackerX; float pushX; };
    // The dummy is at x 3: an attacker at 1 pushes it toward +x, one at 5 toward -x, and one at
    // the same x counts as the larger side.
    const Case cases[] = {
        {"attacker at smaller x", 1, 4},
        {"attacker at larger x", 5, -4},
        {"attacker level with it", 3, -4},
    };
    makeDummy();
    world.frame(kStep);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the same place at rest, since the push before has moved the dummy
        // and the side is judged from its position.
        dummyObject->setPosition({3, 0, 0});
        body->setVelocity(sb::Vec3::zero());
        dummy->Hit(blowFrom(c.attackerX, 4));
        EXPECT_EQ(dummy->addForce, (sb::Vec3{c.pushX, 0, 0}));
        EXPECT_TRUE(anim->getBool("Hit"));
        EXPECT_TRUE(puff->isPlaying());
        anim->resetTrigger("Hit");
        puff->stop(true);
        world.frame(kStep);
        EXPECT_NEAR(body->velocity().x, c.pushX, 1e-3f);
        EXPECT_EQ(dummy->addForce, sb::Vec3::zero());
        // Once: a later step leaves the body to itself.
        body->setVelocity({0.5f, 0, 0});
        world.frame(kStep);
        EXPECT_NEAR(body->velocity().x, 0.5f, 1e-3f);
    }
}

TEST_F(TrainingDummyTest, WithoutAStateMachineItSaysSoOnceAndIgnoresBlows) {
    sb::LogCapture log;
    makeDummy(false);
    world.frame(kStep);
    EXPECT_EQ(log.errors(), (std::vector<std::string>{"TrainingDummy on 'Dummy': no Animator; hits are ignored"}));
    dummy->Hit(blowFrom(1, 4));
    EXPECT_EQ(dummy->addForce, sb::Vec3::zero());
    EXPECT_FALSE(puff->isPlaying());
}

}  // namespace

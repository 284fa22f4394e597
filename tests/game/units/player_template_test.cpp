/*
 * Builds the player character from its "Characters/Player1" template above a floor and checks the
 * result: the parts on the root and its model, the animator's parameters, the controller's path
 * through its states, and the particle effects. SetUp fills the pointers that the tests share, and
 * a failed assertion there keeps the test body from running. The state tests then write parameters
 * through the UnitAnimator, let the world run for a stretch and read the state's name, so the
 * order of the writes and the length of the stretches are part of what is checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/object_template.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_body.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/units/health_system.h"
#include "game/units/unit_animator.h"
#include "game/units/unit_state.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct PlayerTemplate : testing::Test {
    // Declared before the world, so it is constructed first and destroyed last, and is already
    // there for whatever the world's objects report.
    sb::LogCapture log;
    sb::World world;
    sb::SceneObject* player = nullptr;
    sb::SceneObject* model = nullptr;
    sb::Animator* animator = nullptr;
    UnitAnimator* ua = nullptr;

    void SetUp() override {
        // A frame of 1/60 s is shorter than this step, so frames and physics steps do not pair up:
        // 0.1 s holds six frames but only five steps.
        world.time().fixedDeltaTime = 0.02f;
        // Top face at y = 0.
        sb::SceneObject* floor = world.create("Floor");
        floor->setLayer("Environment");
        floor->setPosition({0, -0.5f, 0});
        floor->add<sb::BoxCollider>()->size = {40, 1, 40};

        auto tmpl = sb::Resources::load<sb::ObjectTemplate>("Characters/Player1");
        ASSERT_NE(tmpl, nullptr);
        // Placed at x = 2 rather than at the origin, so the later check on x notices a template
        // that ignores the given position as well as a body that slides.
        player = sb::instantiate(world, *tmpl, {2, 0, 0}, sb::Quat::identity());
        model = player->find("Model");
        ASSERT_NE(model, nullptr);
        animator = model->get<sb::Animator>();
        ua = model->get<UnitAnimator>();
        ASSERT_NE(animator, nullptr);
        ASSERT_NE(ua, nullptr);
    }
};

TEST_F(PlayerTemplate, IsAnUprightTaggedPlayerWithItsModelAndEffects) {
    EXPECT_TRUE(player->compareTag("Player"));
    EXPECT_EQ(player->layer(), sb::Layers::nameToLayer("Player"));
    EXPECT_NE(player->get<UnitState>(), nullptr);
    EXPECT_NE(player->get<HealthSystem>(), nullptr);
    auto* body = player->get<sb::PhysicsBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->freezeRotationX && body->freezeRotationY && body->freezeRotationZ);
    ASSERT_NE(player->get<sb::CapsuleCollider>(), nullptr);

    EXPECT_TRUE(ua->isplayer);
    EXPECT_EQ(ua->animator.get(), animator);
    EXPECT_TRUE(ua->HitEffect && ua->DefendEffect && ua->DustEffectLand && ua->DustEffectJump);
    // A lower bound, so parts can be added to the model without touching the test, while a model
    // that lost most of its meshes fails.
    EXPECT_GE(model->getAllInChildren<sb::MeshRenderer>().size(), 20u);

    // Standing on the floor: the capsule's bottom is the root's origin.
    world.runSeconds(1, kFrame);
    EXPECT_NEAR(player->position().y, 0, 0.03f);
    EXPECT_NEAR(player->position().x, 2, 1e-3f);
    EXPECT_NEAR(sb::Quat::angle(player->rotation(), sb::Quat::identity()), 0, 0.1f);
    EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

TEST_F(PlayerTemplate, DeclaresEveryParameterThePlayersLogicSets) {
    // The list is kept by hand: a parameter that the player's code starts to set has to be added
    // here as well as to the controller, or this test says nothing about it.
    for (const char* name : {"MovementSpeed", "isGrounded", "Falling", "Run", "JumpInProgress", "JumpKickActive",
                             "Defend", "Death", "JumpUp", "Pickup", "KnockDown_Up", "KnockDown_Down",
                             "KnockDown_End", "StandUp", "Hit1", "Hit2"})
        EXPECT_TRUE(animator->hasParameter(name)) << name;
}

// The parameter writes of a jump as the movement makes them, fixed step by fixed step.
TEST_F(PlayerTemplate, AJumpGoesUpFallsLandsAndReturnsToLocomotion) {
    world.runSeconds(0.3f, kFrame);
    EXPECT_EQ(animator->currentStateName(), "Locomotion");
    ua->SetAnimatorFloat("MovementSpeed", 6);
    ua->SetAnimatorBool("Run", true);
    world.runSeconds(0.3f, kFrame);
    EXPECT_EQ(animator->currentStateName(), "Locomotion");

    // These three writes fall between two frames, so the controller meets them together and never
    // sees the trigger without the bool.
    ua->SetAnimatorBool("JumpInProgress", true);
    ua->SetAnimatorBool("Run", false);
    ua->SetAnimatorTrigger("JumpUp");
    world.runSeconds(0.1f, kFrame);
    EXPECT_EQ(animator->currentStateName(), "JumpUp");
    ua->SetAnimatorBool("isGrounded", false);
    world.runSeconds(0.3f, kFrame);
    EXPECT_EQ(animator->currentStateName(), "JumpUp");

    ua->SetAnimatorBool("Falling", true);
    world.runSeconds(0.4f, kFrame);
    EXPECT_EQ(animator->currentStateName(), "Fall");

    // Landing clears the jump bools in one step; the ground test follows a step later.
    ua->SetAnimatorFloat("MovementSpeed", 0);
    ua->SetAnimatorBool("JumpInProgress", false);
    ua->SetAnimatorBool("Falling", false);
    world.runSeconds(0.1f, kFrame);
    EXPECT_EQ(animator->currentStateName(), "Land");
    ua->SetAnimatorBool("isGrounded", true);
    world.runSeconds(0.5f, kFrame);
    EXPECT_EQ(animator->currentStateName(), "Locomotion");
    EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

TEST_F(PlayerTemplate, WalkingOffALedgeFallsAndLands) {
    ua->SetAnimatorFloat("MovementSpeed", 3);
    world.runSeconds(0.2f, kFrame);
    // No jump parameter is written in this test, so Fall has to be reachable straight from
    // Locomotion, and losing the ground alone must not be enough to get there.
    ua->SetAnimatorBool("isGrounded", false);
    world.runSeconds(0.1f, kFrame);
    EXPECT_EQ(animator->currentStateName(), "Locomotion");  // not falling yet
    ua->SetAnimatorBool("Falling", true);
    world.runSeconds(0.3f, kFrame);
    EXPECT_EQ(animator->currentStateName(), "Fall");
    ua->SetAnimatorBool("isGrounded", true);
    ua->SetAnimatorBool("Falling", false);
    world.runSeconds(0.1f, kFrame);
    EXPECT_EQ(animator->currentStateName(), "Land");
}

TEST_F(PlayerTemplate, EffectsShowParticlesAndRemoveThemselves) {
    world.frame(kFrame);
    // Kept as ObjectRefs because the objects are expected to disappear during the test: a ref then
    // turns false, where a raw pointer would dangle.
    std::vector<sb::ObjectRef> made = {ua->ShowHitEffect(), ua->ShowDefendEffect(), ua->ShowDustEffectLand(),
                                       ua->ShowDustEffectJump()};
    world.runSeconds(0.05f, kFrame);
    for (const sb::ObjectRef& e : made) {
        ASSERT_TRUE(e);
        size_t particles = 0;
        // Summed over the whole effect, since its particles may come from any of several systems
        // below the root.
        for (auto* p : e->getAllInChildren<sb::ParticleSystem>()) particles += p->particleCount();
        EXPECT_GT(particles, 0u) << e->name();
    }
    // With the 0.05 s above, each effect gets 1.55 s to finish; the test itself destroys none of
    // them.
    world.runSeconds(1.5f, kFrame);
    for (const sb::ObjectRef& e : made) EXPECT_FALSE(e);
    EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

}  // namespace

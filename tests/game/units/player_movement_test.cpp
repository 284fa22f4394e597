#include "game/units/player_movement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/controller.h"
#include "engine/audio/audio_source.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/object_template.h"
#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_body.h"
#include "game/audio/sound_player_fixture.h"
#include "game/frame/input_manager.h"
#include "game/units/unit_animator.h"

namespace {

constexpr float kStep = 0.02f;

constexpr const char* kController = R"({
  "parameters": {"MovementSpeed": 0.0, "isGrounded": false, "Falling": false, "Run": false,
                 "JumpInProgress": false, "JumpKickActive": false, "JumpUp": "trigger"},
  "states": [{"name": "Idle"}]})";

struct Parts {
    bool animator = true, body = true, unitState = true, capsule = true;
};

// A floor on "Environment" and a player as its template builds it: root with state,
// movement, body and capsule on "Player", model child with the animator.
struct PlayerMovementTest : sbtest::SoundPlayerFixture {
    sb::SceneObject* player = nullptr;
    PlayerMovement* pm = nullptr;
    sb::PhysicsBody* rb = nullptr;
    UnitState* state = nullptr;
    sb::Animator* anim = nullptr;

    void SetUp() override {
        SoundPlayerFixture::SetUp();
        world.time().fixedDeltaTime = kStep;
        addBox("Floor", {0, -0.5f, 0}, {60, 1, 10});
    }

    sb::SceneObject* addBox(const char* name, sb::Vec3 at, sb::Vec3 size) {
        sb::SceneObject* o = world.create(name);
        o->setLayer("Environment");
        o->setPosition(at);
        o->add<sb::BoxCollider>()->size = size;
        return o;
    }

    void makeUnit(Parts parts = {}) {
        sb::World::BuildScope build(world);
        player = world.create("Player");
        player->setTag("Player");
        player->setLayer("Player");
        // Facing Left (towards -z), so a turn to Right shows.
        player->setRotation(sb::Quat::lookRotation(sb::Vec3::back()));
        if (parts.unitState) state = player->add<UnitState>();
        pm = player->add<PlayerMovement>();
        pm->CollisionLayer = sb::Layers::mask({"Environment"});
        if (parts.body) {
            rb = player->add<sb::PhysicsBody>();
            rb->setFreezeRotation(true, true, true);
        }
        if (parts.capsule) player->add<sb::CapsuleCollider>()->center = {0, 1, 0};
        if (parts.animator) {
            sb::SceneObject* model = world.create("Model", player);
            anim = model->add<sb::Animator>();
            std::string error;
            auto c = sb::parseController(kController, "test.controller.json", error);
            ASSERT_NE(c, nullptr) << error;
            anim->controller = sb::AssetRef<sb::AnimatorController>(c);
            model->add<UnitAnimator>();
        }
    }

    // One frame is one fixed step; a few let the player settle on the floor.
    void steps(int n) { world.runFrames(n, kStep); }
    void settled() {
        makeUnit();
        steps(3);
    }

    void direction(sb::Vec2 dir, bool doubleTap = false) {
        InputManager::onDirectionInputEvent(world).raise(dir, doubleTap);
    }
    void action(const char* name, BUTTONSTATE s = BUTTONSTATE::PRESS) {
        InputManager::onInputEvent(world).raise(name, s);
    }

    sb::SceneObject* model() const { return player->find("Model"); }
    sb::Vec3 velocity() const { return rb->velocity(); }
    UNITSTATE current() const { return state->currentState; }
    // Degrees between the player's forward and world +z, the facing of Right.
    float angleFromRight() const { return sb::Vec3::angle(player->forward(), sb::Vec3::forward()); }
    void jumpAndWaitForTheAir() {
        action("Jump");
        steps(1);
        ASSERT_EQ(current(), UNITSTATE::JUMPING);
        ASSERT_NEAR(velocity().x, 0, 1e-4f);
    }
    // Steps until the landing; false when it does not come within two seconds.
    bool stepUntilLanded() {
        for (int i = 0; i < 100 && pm->jumpInProgress; ++i) steps(1);
        return !pm->jumpInProgress;
    }
};

TEST_F(PlayerMovementTest, FirstDirectionMovesAtOnceAndTurnsOnlyWithTheNextEvent) {
    settled();
    ASSERT_TRUE(pm->IsGrounded());

    direction({1, 0});
    steps(1);
    EXPECT_NEAR(velocity().x, -3, 1e-4f);  // right on the stick is towards decreasing x
    EXPECT_EQ(int(pm->currentDirection), 0);
    steps(5);
    EXPECT_LT(player->position().x, -0.2f);
    EXPECT_NEAR(angleFromRight(), 180, 0.1f);  // still facing Left

    // The stick returning sends zeros: now the facing follows the push to the right.
    direction({0, 0});
    EXPECT_EQ(pm->getCurrentDirection(), DIRECTION::Right);
    EXPECT_EQ(model()->get<UnitAnimator>()->currentDirection, DIRECTION::Right);
    steps(1);
    EXPECT_NEAR(velocity().x, 0, 1e-4f);
    EXPECT_EQ(current(), UNITSTATE::IDLE);
    // At most rotationSpeed × step = 0.3 rad per step on the ground.
    EXPECT_NEAR(angleFromRight(), 180 - 0.3f * sb::kRadToDeg, 0.1f);
    steps(12);
    EXPECT_NEAR(angleFromRight(), 0, 0.1f);

    // Depth: up on the stick goes towards -z at ZSpeed, and leaves the facing alone.
    direction({0, 1});
    steps(1);
    EXPECT_NEAR(velocity().z, -1.5f, 1e-4f);
    EXPECT_NEAR(velocity().x, 0, 1e-4f);
    EXPECT_NEAR(anim->getFloat("MovementSpeed"), velocity().length(), 0.25f);
    direction({0, 0});
    EXPECT_EQ(pm->getCurrentDirection(), DIRECTION::Right);
}

TEST_F(PlayerMovementTest, DoubleTapRunsAtRunSpeedUntilTheStickIsReleased) {
    settled();
    direction({1, 0}, true);
    EXPECT_EQ(current(), UNITSTATE::RUN);
    steps(1);
    EXPECT_NEAR(velocity().x, -6, 1e-4f);
    EXPECT_TRUE(anim->getBool("Run"));
    EXPECT_GT(anim->getFloat("MovementSpeed"), 6);  // the fall speed on the ground counts too

    direction({0, 0});
    steps(1);
    EXPECT_NEAR(velocity().x, 0, 1e-4f);
    EXPECT_EQ(current(), UNITSTATE::IDLE);
    EXPECT_FALSE(anim->getBool("Run"));
    EXPECT_EQ(anim->getFloat("MovementSpeed"), 0);

    // A double tap straight up is no run.
    direction({0, 1}, true);
    EXPECT_EQ(current(), UNITSTATE::IDLE);
}

TEST_F(PlayerMovementTest, RunActionRunsWhetherPressedOrReleased) {
    settled();
    for (BUTTONSTATE s : {BUTTONSTATE::PRESS, BUTTONSTATE::RELEASE}) {
        state->SetState(UNITSTATE::IDLE);
        action("Run", s);
        EXPECT_EQ(current(), UNITSTATE::RUN) << "button state " << int(s);
    }
    direction({-1, 0});
    steps(1);
    EXPECT_NEAR(velocity().x, 6, 1e-4f);
}

TEST_F(PlayerMovementTest, JumpFromARunDropsTheSpeedThenAirControlAddsAtMostAStepAtATime) {
    settled();
    direction({1, 0}, true);
    steps(2);
    ASSERT_NEAR(velocity().x, -6, 1e-4f);

    jumpAndWaitForTheAir();
    EXPECT_TRUE(pm->jumpInProgress);
    EXPECT_FALSE(pm->JumpNextFixedUpdate);
    EXPECT_TRUE(anim->getBool("JumpInProgress"));
    EXPECT_FALSE(anim->getBool("Run"));
    EXPECT_TRUE(anim->getBool("JumpUp"));  // the trigger, unused by this machine
    EXPECT_GT(velocity().y, 7);

    // A half-tilted stick rounds to no steering.
    direction({0.5f, 0});
    steps(1);
    EXPECT_NEAR(velocity().x, 0, 1e-4f);
    direction({1, 0});

    // AirMaxSpeed × AirAcceleration × step = 0.18 per step, towards the stick's side.
    for (int i = 1; i <= 3; ++i) {
        steps(1);
        EXPECT_NEAR(velocity().x, -0.18f * float(i), 1e-4f) << "air step " << i;
    }
    // Neither a second jump nor a run starts in the air.
    action("Jump");
    direction({1, 0}, true);
    EXPECT_FALSE(pm->JumpNextFixedUpdate);
    EXPECT_EQ(current(), UNITSTATE::JUMPING);

    steps(20);
    ASSERT_TRUE(pm->jumpInProgress);
    EXPECT_NEAR(velocity().x, -3, 1e-4f);  // capped at AirMaxSpeed

    // "Falling" once the rise is over.
    EXPECT_FALSE(anim->getBool("Falling"));
    while (velocity().y >= 0.1f && pm->jumpInProgress) steps(1);
    steps(1);
    ASSERT_TRUE(pm->jumpInProgress);
    EXPECT_TRUE(anim->getBool("Falling"));
}

TEST_F(PlayerMovementTest, LandingStopsDeadAndHoldsTheGroundMovesForTheRecoveryTime) {
    settled();
    jumpAndWaitForTheAir();
    direction({1, 0});
    ASSERT_TRUE(stepUntilLanded());
    EXPECT_EQ(current(), UNITSTATE::LAND);
    EXPECT_NEAR(velocity().x, 0, 1e-4f);
    EXPECT_NEAR(velocity().z, 0, 1e-4f);
    EXPECT_FALSE(anim->getBool("JumpInProgress"));
    EXPECT_FALSE(anim->getBool("Falling"));
    const double landedAt = pm->landTime;
    EXPECT_EQ(landedAt, world.time().fixedTime);

    // Inputs still count during the recovery, but the feet stay put.
    direction({-1, 0});
    steps(4);
    EXPECT_EQ(current(), UNITSTATE::LAND);
    EXPECT_NEAR(velocity().x, 0, 1e-4f);

    // Past 0.1 s the next step ends the recovery and moves in the same step.
    steps(2);
    EXPECT_EQ(current(), UNITSTATE::IDLE);
    EXPECT_NEAR(velocity().x, 3, 1e-4f);
    EXPECT_EQ(pm->landTime, landedAt);
}

// The recovery ends on the first step more than landRecoveryTime after touch-down: with
// 0.02 s steps the fifth (0.1 s exactly) still recovers and the sixth walks again.
TEST_F(PlayerMovementTest, LandingRecoveryEndsOnTheSixthStepEarlyAndAfterAnHour) {
    settled();
    for (double clock : {0.0, 3600.05, 3601.0}) {
        SCOPED_TRACE(testing::Message() << "landing near " << clock << " s of play");
        if (clock > 0) world.time().time = world.time().fixedTime = clock;
        jumpAndWaitForTheAir();
        direction({-1, 0});
        ASSERT_TRUE(stepUntilLanded());
        int recovered = 0;
        for (int step = 1; step <= 8 && !recovered; ++step) {
            steps(1);
            if (current() != UNITSTATE::LAND) recovered = step;
        }
        EXPECT_EQ(recovered, 6);
        EXPECT_EQ(current(), UNITSTATE::IDLE);
        EXPECT_NEAR(velocity().x, 3, 1e-4f) << "walks on the step that ends it";
        direction({0, 0});
        steps(2);
    }
}

TEST_F(PlayerMovementTest, PressingIntoAWallStopsAndEndsTheRun) {
    sb::SceneObject* wall = addBox("Wall", {-2.5f, 1.5f, 0}, {1, 3, 10});  // its face at x = -2
    settled();
    action("Run");
    direction({1, 0});
    steps(60);
    EXPECT_NEAR(velocity().x, 0, 1e-4f);
    EXPECT_EQ(current(), UNITSTATE::IDLE);
    EXPECT_EQ(anim->getFloat("MovementSpeed"), 0);
    EXPECT_FALSE(anim->getBool("Run"));
    // Stopped by the look-ahead, short of touching the wall.
    const float x = player->position().x;
    EXPECT_GT(x, -2 + 0.5f);
    EXPECT_LT(x, -2 + 0.5f + 0.2f + 0.1f);
    steps(10);
    EXPECT_EQ(player->position().x, x);

    // Away from the wall works at once.
    direction({-1, 0});
    steps(1);
    EXPECT_NEAR(velocity().x, 3, 1e-4f);
    (void)wall;
}

TEST_F(PlayerMovementTest, DefendOnlyTurns) {
    settled();
    direction({1, 0});
    direction({1, 0});  // facing Right from the previous event
    state->SetState(UNITSTATE::DEFEND);
    rb->setVelocity({0, 0, 0});
    steps(1);
    EXPECT_NEAR(velocity().x, 0, 1e-4f);
    EXPECT_NEAR(angleFromRight(), 180 - 0.3f * sb::kRadToDeg, 0.1f);
}

// Outside the movement states, once dead, and switched off, nothing reaches the player:
// no input, no velocity, no turning.
TEST_F(PlayerMovementTest, DeadBusyOrDisabledPlayerIgnoresInputAndFixedSteps) {
    for (std::string why : {"dead", "punching", "switched off"}) {
        SCOPED_TRACE(why);
        settled();
        direction({1, 0});  // a facing to turn to with the next event
        if (why == "dead") {
            rb->setVelocity({1, 0, 0});
            player->send("Death");
            EXPECT_TRUE(pm->isDead);
            EXPECT_EQ(rb->velocity(), sb::Vec3::zero());
        } else if (why == "punching") {
            state->SetState(UNITSTATE::PUNCH);
        } else {
            pm->setEnabled(false);
        }
        const UNITSTATE before = current();
        const sb::Quat facing = player->rotation();

        direction({-1, 1}, true);
        action("Jump");
        action("Run");
        EXPECT_EQ(pm->inputDirection, (sb::Vec2{1, 0}));
        EXPECT_EQ(int(pm->currentDirection), 0);
        EXPECT_FALSE(pm->JumpNextFixedUpdate);
        EXPECT_EQ(current(), before);

        // Another component's velocity is left alone.
        rb->setVelocity({2, 0, 0});
        steps(3);
        EXPECT_NEAR(velocity().x, 2, 1e-4f);
        EXPECT_EQ(current(), before);
        EXPECT_NEAR(sb::Quat::angle(player->rotation(), facing), 0, 1e-3f);
        world.destroyImmediate(player);
    }
}

// The Space or A that picks Resume on the pause screen is also "Jump": it must not jump
// once the game runs again.
TEST_F(PlayerMovementTest, APressWhileThePauseHoldsIsNoJumpOrRun) {
    settled();
    const UNITSTATE before = current();
    world.time().timeScale = 0;
    action("Jump");
    action("Run");
    EXPECT_FALSE(pm->JumpNextFixedUpdate);
    EXPECT_EQ(current(), before);
    world.time().timeScale = 1;
    steps(3);
    EXPECT_FALSE(pm->jumpInProgress);
    EXPECT_NEAR(velocity().y, 0, 1e-3f);
}

TEST_F(PlayerMovementTest, ReportsTheFirstMissingPartOnceAtStart) {
    struct Case {
        Parts parts;
        const char* error;
    };
    const Case cases[] = {
        {{false, false, false, false}, "No animator found inside Player"},
        {{true, false, false, true}, "No PhysicsBody component found on Player"},
        {{true, true, false, false}, "No UnitState component found on Player"},
        {{true, true, true, false}, "No Capsule Collider found on Player"},
    };
    for (const Case& c : cases) {
        sb::LogCapture log;
        makeUnit(c.parts);
        direction({1, 0});
        action("Jump");
        steps(3);
        EXPECT_EQ(log.errors(), std::vector<std::string>{c.error});
        world.destroyImmediate(player);
        direction({0, 0});
    }
    sb::LogCapture log;
    settled();
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(PlayerMovementTest, JumpAndLandingSound) {
    AudioPlayer* audio = makePlayer({sbtest::soundItem("FootStep", {sb::test::tone(0.3)}),
                                     sbtest::soundItem("Hup", {sb::test::tone(0.3)}),
                                     sbtest::soundItem("Oof", {sb::test::tone(0.3)})});
    settled();
    pm->jumpUpVoice = "Hup";
    pm->jumpLandVoice = "Oof";
    player->setPosition({1, 0, 0.5f});
    steps(1);
    const sb::Vec3 from = player->position();
    jumpAndWaitForTheAir();
    auto hup = childrenNamed(audio->object(), "Hup");
    ASSERT_EQ(hup.size(), 1u);
    EXPECT_NEAR(sb::Vec3::distance(hup[0]->position(), from), 0, 1e-3f);
    EXPECT_TRUE(childrenNamed(audio->object(), "Oof").empty());
    EXPECT_TRUE(audio->source->playingClips().empty());

    ASSERT_TRUE(stepUntilLanded());
    EXPECT_EQ(childrenNamed(audio->object(), "Oof").size(), 1u);
    EXPECT_EQ(audio->source->playingClips().size(), 1u);  // the footstep
}

// The player character as the game makes it, in a small scene with the game's sound
// player: walk, run, jump and land from input events alone.
TEST(PlayerMovementTemplate, TheCharacterWalksRunsJumpsAndLands) {
    constexpr float kFrame = 1.0f / 60.0f;
    sb::LogCapture log;
    sb::World world;
    world.time().fixedDeltaTime = kStep;
    sb::SceneObject* floor = world.create("Floor");
    floor->setLayer("Environment");
    floor->setPosition({0, -0.5f, 0});
    floor->add<sb::BoxCollider>()->size = {40, 1, 10};
    auto audio = sb::Resources::load<sb::ObjectTemplate>("AudioPlayer");
    auto character = sb::Resources::load<sb::ObjectTemplate>("Characters/Player1");
    ASSERT_TRUE(audio && character);
    sb::instantiate(world, *audio);
    sb::SceneObject* player = sb::instantiate(world, *character, {2, 0, 0}, sb::Quat::identity());
    auto* pm = player->get<PlayerMovement>();
    auto* state = player->get<UnitState>();
    auto* anim = player->find("Model")->get<sb::Animator>();
    ASSERT_TRUE(pm && state && anim);
    world.runSeconds(0.3f, kFrame);
    ASSERT_TRUE(pm->IsGrounded());

    // Walk towards +x (left on the stick), then double tap into a run: the second event
    // also turns the character to face Left, along -z.
    InputManager::onDirectionInputEvent(world).raise({-1, 0}, false);
    world.runSeconds(0.5f, kFrame);
    EXPECT_NEAR(player->position().x, 2 + 3 * 0.5f, 0.1f);
    EXPECT_NEAR(anim->getFloat("MovementSpeed"), 3, 0.1f);
    InputManager::onDirectionInputEvent(world).raise({-1, 0}, true);
    EXPECT_EQ(state->currentState, UNITSTATE::RUN);
    world.runSeconds(0.5f, kFrame);
    EXPECT_NEAR(player->position().x, 2 + 1.5f + 6 * 0.5f, 0.15f);
    EXPECT_TRUE(anim->getBool("Run"));
    EXPECT_NEAR(sb::Vec3::angle(player->forward(), sb::Vec3::back()), 0, 0.5f);
    EXPECT_EQ(anim->currentStateName(), "Locomotion");

    InputManager::onInputEvent(world).raise("Jump", BUTTONSTATE::PRESS);
    std::vector<std::string> animStates;
    bool landed = false, recovered = false;
    float peak = 0;
    for (int i = 0; i < 180 && !recovered; ++i) {
        world.frame(kFrame);
        peak = std::max(peak, player->position().y);
        const std::string& s = anim->currentStateName();
        if (animStates.empty() || animStates.back() != s) animStates.push_back(s);
        landed = landed || state->currentState == UNITSTATE::LAND;
        recovered = landed && state->currentState == UNITSTATE::IDLE;
    }
    EXPECT_TRUE(landed);
    EXPECT_TRUE(recovered);
    EXPECT_GT(peak, 2.5f);  // 8 units/s up under about 10 units/s² of gravity
    EXPECT_NEAR(player->position().y, 0, 0.05f);
    EXPECT_EQ(animStates, (std::vector<std::string>{"Locomotion", "JumpUp", "Fall", "Land"}));
    EXPECT_FALSE(pm->jumpInProgress);

    // Still holding the stick, it walks on; letting go stops it.
    world.runSeconds(0.3f, kFrame);
    EXPECT_GT(anim->getFloat("MovementSpeed"), 2.9f);
    InputManager::onDirectionInputEvent(world).raise({0, 0}, false);
    world.runSeconds(0.6f, kFrame);
    EXPECT_EQ(anim->getFloat("MovementSpeed"), 0);
    EXPECT_EQ(anim->currentStateName(), "Locomotion");
    EXPECT_EQ(log.errors(), std::vector<std::string>{});
    EXPECT_FALSE(log.contains("no sfx found"));
}

}  // namespace

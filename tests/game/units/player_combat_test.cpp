/*
 * Checks the player's combat component apart from the outcome of blows: velocity requests, facing,
 * root motion, the defend stance and running without its usual neighbours. The tests put the unit
 * into a state by hand or through input events, run a frame or so and read the body, the rotation
 * and the animator. The last test uses a world of its own instead of the fixture, because it needs
 * an object that lacks the other components.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/units/player_combat_fixture.h"

namespace {

using PlayerCombatTest = sbtest::PlayerCombatFixture;

TEST_F(PlayerCombatTest, AVelocityRequestIsAppliedOnceAtTheNextFixedStepAndTheLastOneWins) {
    makePlayer();
    state->SetState(UNITSTATE::PUNCH);  // movement leaves the body alone
    pc->SetVelocity({2, 0, 0});
    pc->SetVelocity({1, 0, 0});
    EXPECT_NEAR(rb->velocity().x, 0, 1e-4f);  // nothing before the step
    steps(1);
    EXPECT_NEAR(rb->velocity().x, 1, 0.05f);
    EXPECT_FALSE(pc->updateVelocity);
    // Set on the body directly: a request still pending would pull the speed back to 1 in the next
    // step.
    rb->setVelocity({3, 0, 0});
    steps(1);
    EXPECT_NEAR(rb->velocity().x, 3, 0.1f);
}

struct DirectionCase {
    const char* name;
    sb::Vec2 input;
    UNITSTATE s;
    // Left is 1 and Right is -1, the opposite sign of the horizontal input that selects them.
    int facing;  // after the event, from Right
};
void PrintTo(const DirectionCase& c, std::ostream* os) { *os << c.name; }
struct DirectionInput : PlayerCombatTest, testing::WithParamInterface<DirectionCase> {};

TEST_P(DirectionInput, SetsTheFacingFromHorizontalInputInMovementStatesOnly) {
    const DirectionCase& c = GetParam();
    makePlayer();
    face(DIRECTION::Right);
    // Comes after face, since states such as PUNCH would refuse the turn to Right that each case
    // starts from.
    state->SetState(c.s);
    const sb::Quat before = player->rotation();
    InputManager::onDirectionInputEvent(world).raise(c.input, false);
    EXPECT_EQ(int(pc->currentDirection), c.facing);
    EXPECT_NEAR(sb::Quat::angle(player->rotation(), before), 0, 1e-4f);  // turning comes later
}
// The cases cover both sides of the state rule and the edges of the input: -0.2 is already enough
// to turn, while NaN is neither below nor above 0 and so must change nothing.
INSTANTIATE_TEST_SUITE_P(
    Inputs, DirectionInput,
    testing::Values(DirectionCase{"LeftTurnsLeft", {-1, 0}, UNITSTATE::IDLE, 1},
                    DirectionCase{"SlightLeftTurnsLeft", {-0.2f, 0.9f}, UNITSTATE::JUMPKICK, 1},
                    DirectionCase{"RightStaysRight", {1, 0}, UNITSTATE::DEFEND, -1},
                    DirectionCase{"VerticalOnlyKeepsTheFacing", {0, 1}, UNITSTATE::WALK, -1},
                    DirectionCase{"NotANumberKeepsTheFacing", {std::numeric_limits<float>::quiet_NaN(), 0},
                                  UNITSTATE::IDLE, -1},
                    DirectionCase{"PunchingKeepsTheFacing", {-1, 0}, UNITSTATE::PUNCH, -1},
                    DirectionCase{"KnockedDownKeepsTheFacing", {-1, 0}, UNITSTATE::KNOCKDOWN, -1}),
    [](const testing::TestParamInfo<DirectionCase>& i) { return std::string(i.param.name); });

TEST_F(PlayerCombatTest, RootMotionOfTheModelMovesTheRootAgainstTheFacing) {
    makePlayer();
    face(DIRECTION::Left);
    state->SetState(UNITSTATE::PUNCH);
    sb::SceneObject* model = &anim->object();
    anim->applyRootMotion = true;
    const sb::Vec3 at = player->position();
    // Stands in for a clip that has moved the model. The offset must pass to the root and return
    // to zero, or the next frame would add it again.
    model->setLocalPosition({0.25f, 0, 0});
    steps(1);
    EXPECT_EQ(model->localPosition(), sb::Vec3::zero());
    EXPECT_NEAR(player->position().x - at.x, -0.25f, 1e-3f);

    // Without root motion the model's offset stays where the clip put it.
    anim->applyRootMotion = false;
    model->setLocalPosition({0.25f, 0, 0});
    steps(1);
    EXPECT_EQ(model->localPosition(), (sb::Vec3{0.25f, 0, 0}));
}

TEST_F(PlayerCombatTest, HoldingDefendKeepsThePlayerInPlaceFacingTheInputAndReleasingEndsIt) {
    makePlayer();
    face(DIRECTION::Left);
    // Gives the body some speed, so that standing still afterwards is the work of the stance.
    rb->setVelocity({2, 0, 0});
    InputManager::defendKeyDown(world) = true;
    steps(1);
    EXPECT_EQ(current(), UNITSTATE::DEFEND);
    EXPECT_TRUE(anim->getBool("Defend"));
    EXPECT_NEAR(rb->velocity().x, 0, 1e-3f);
    EXPECT_LT(sb::Vec3::angle(player->forward(), {0, 0, -1}), 0.5f);
    face(DIRECTION::Right);
    steps(1);
    EXPECT_LT(sb::Vec3::angle(player->forward(), {0, 0, 1}), 0.5f);  // at once, not over frames

    InputManager::defendKeyDown(world) = false;
    steps(1);
    EXPECT_EQ(current(), UNITSTATE::IDLE);
    EXPECT_FALSE(anim->getBool("Defend"));
    // Only from the states that may defend.
    state->SetState(UNITSTATE::PUNCH);
    // The key goes down in the middle of a punch, which must carry on.
    InputManager::defendKeyDown(world) = true;
    steps(1);
    EXPECT_EQ(current(), UNITSTATE::PUNCH);
    InputManager::defendKeyDown(world) = false;
}

TEST(PlayerCombatParts, MissingPartsAreNamedAtStartAndNothingBreaks) {
    sb::World world;
    // Created before any frame runs, so it catches the errors logged at start.
    sb::LogCapture log;
    sb::SceneObject* bare = nullptr;
    {
        sb::World::BuildScope build(world);
        bare = world.create("Bare");
        auto* pc = bare->add<PlayerCombat>();
        // One attack record, so that the Punch press below has a combo to begin.
        pc->PunchCombo = {sbtest::playerAttack("Punch1")};
    }
    world.runFrames(2, 0.02f);
    for (const char* what : {"No player animator found inside Bare", "No playerState component found on Bare",
                             "No PhysicsBody component found on Bare"})
        EXPECT_TRUE(log.containsError(what)) << what << "\n" << testing::PrintToString(log.errors());

    auto* pc = bare->get<PlayerCombat>();
    InputManager::onInputEvent(world).raise("Punch", BUTTONSTATE::PRESS);
    pc->CheckForHit();
    // 20 frames are 0.4 s, past the punch's duration of 0.3 s, so its end is also reached without
    // an animator or state.
    world.runFrames(20, 0.02f);
    // A null inflictor, on an object that has no health component either.
    pc->Hit(DamageObject(3, nullptr));
    bare->send("Death");
    // 200 frames are 4 s, enough for the restart's 2 s delay to run out here too.
    world.runFrames(200, 0.02f);
    EXPECT_TRUE(pc->isDead);
}

}  // namespace

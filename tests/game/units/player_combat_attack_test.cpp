/*
 * Drives the player's attacks through button presses and checks which animation trigger fires,
 * which unit state follows and what gets hit. The tests call CheckForHit and Ready by hand where
 * they need the blow or the end of an attack at a chosen moment; otherwise they let fixed steps
 * run the scheduled end. They cover the combo chains and their time window, running, ground and
 * jump attacks, the search for a downed enemy, and the cases where input is refused. Most start
 * from ready(), which leaves a grounded player facing a target in reach.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/enemies/enemy_ai.h"
#include "game/enemies/enemy_manager.h"
#include "game/units/player_combat_fixture.h"

namespace {

using sbtest::PlayerCombatFixture;
using Texts = std::vector<std::string>;

// firedOf searches this list, so an empty result means that none of these ten attacks started. A
// new attack trigger has to be added here, or the tests that expect no attack would not notice it.
const std::initializer_list<const char*> kAllAttacks = {"Punch1", "Punch2", "Punch3", "Kick1", "Kick2", "JumpKick",
                                                        "GroundPunch", "GroundKick", "RunningPunch", "RunningKick"};

struct PlayerAttackTest : PlayerCombatFixture {
    sbtest::TakesHits* dummy = nullptr;

    // Facing Left (+x) with a target inside every attack's box.
    void ready() {
        makePlayer();
        face(DIRECTION::Left);
        dummy = addTarget(0.8f);
        // One step lets the ground check run, because presses on a player not yet grounded would
        // be taken as air attacks.
        steps(1);
        ASSERT_TRUE(pc->isGrounded);
    }
    // One attack from the press: the blow lands (the hit event), then the attack runs out.
    std::string attackWithBlow(const char* action) {
        press(action);
        // The trigger is read before the blow, so the returned name belongs to this press alone.
        const std::string played = firedOf(kAllAttacks);
        pc->CheckForHit();
        return played;
    }
};

TEST_F(PlayerAttackTest, PressesInsideTheWindowWalkThePunchChainAndTheFourthStartsAgain) {
    ready();
    Texts played;
    for (int i = 0; i < 4; ++i) {
        played.push_back(attackWithBlow("Punch"));
        seconds(0.4f);  // past the attack's 0.3 s, inside its 0.8 s window
        EXPECT_EQ(current(), UNITSTATE::IDLE);
    }
    EXPECT_EQ(played, (Texts{"Punch1", "Punch2", "Punch3", "Punch1"}));
    // The opening punch shows no counter, and neither does the fourth, which opens a new chain;
    // only the second and third presses add a text.
    EXPECT_EQ(comboTexts, (Texts{"Hit2", "Hit3"}));
    EXPECT_EQ(dummy->hits.size(), 4u);
    EXPECT_EQ(dummy->hits.front().inflictor.get(), player);
}

// 0.8 s is 40 steps of 0.02 s. After 39 steps (0.78 s) the chain still goes on to Punch2; at 40
// the window has closed and Punch1 starts again, so the end itself is outside.
struct WindowCase {
    int framesAfterStart;
    const char* next;
};
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.framesAfterStart << " frames"; }
struct ComboWindow : PlayerAttackTest, testing::WithParamInterface<WindowCase> {};

// The window is 0.3 + 0.5 s from the start of the punch.
TEST_P(ComboWindow, ClosesAtDurationPlusResetTime) {
    const WindowCase c = GetParam();
    ready();
    EXPECT_EQ(attackWithBlow("Punch"), "Punch1");
    steps(c.framesAfterStart);
    EXPECT_EQ(attackWithBlow("Punch"), c.next);
}
INSTANTIATE_TEST_SUITE_P(Frames, ComboWindow,
                         testing::Values(WindowCase{39, "Punch2"}, WindowCase{40, "Punch1"}, WindowCase{60, "Punch1"}));

TEST_F(PlayerAttackTest, APressDuringAnAttackQueuesOneFollowUpExceptAtTheLastEntry) {
    ready();
    press("Punch");
    EXPECT_EQ(firedOf(kAllAttacks), "Punch1");
    pc->CheckForHit();
    seconds(0.1f);
    press("Punch");
    press("Punch");  // a second press queues nothing more
    EXPECT_EQ(firedOf(kAllAttacks), "");
    // The presses during Punch1 only set this flag; Ready turns it into the next attack and clears
    // it.
    EXPECT_TRUE(pc->continuePunchCombo);
    pc->Ready();  // the end-of-action event, before the scheduled call
    EXPECT_EQ(firedOf(kAllAttacks), "Punch2");
    EXPECT_EQ(current(), UNITSTATE::PUNCH);
    EXPECT_FALSE(pc->continuePunchCombo);
    EXPECT_TRUE(comboTexts.empty());  // only presses between attacks show the counter

    // Punch2 -> Punch3 the same way; during the last entry a press queues nothing.
    pc->CheckForHit();
    press("Punch");
    pc->Ready();
    EXPECT_EQ(firedOf(kAllAttacks), "Punch3");
    pc->CheckForHit();
    press("Punch");
    // Punch3 is the last entry, so nothing may be queued and the next Ready falls back to IDLE
    // instead of starting another attack.
    EXPECT_FALSE(pc->continuePunchCombo);
    pc->Ready();
    EXPECT_EQ(firedOf(kAllAttacks), "");
    EXPECT_EQ(current(), UNITSTATE::IDLE);

    // attackNum is shared: past the kick chain's end, so the kick starts it afresh. A
    // kick during a kick queues the kick chain, and clears a queued punch.
    press("Kick");
    EXPECT_EQ(firedOf(kAllAttacks), "Kick1");
    // Set by hand, so that the kick press below has a queued punch to clear.
    pc->continuePunchCombo = true;
    press("Kick");
    EXPECT_TRUE(pc->continueKickCombo);
    EXPECT_FALSE(pc->continuePunchCombo);
}

// With continueOnHit and a miss, the queued press is dropped at Ready and the next press opens
// with Punch1. With a hit, or with the option off, the queue gives Punch2 and the later press
// Punch3.
struct OnHitCase {
    bool continueOnHit;
    bool blowLands;
    const char* queued;  // what the press during the first punch starts at Ready
    const char* next;    // a press after that, inside the window
};
void PrintTo(const OnHitCase& c, std::ostream* os) {
    *os << "continueOnHit " << c.continueOnHit << ", blow lands " << c.blowLands;
}
struct ComboOnHit : PlayerAttackTest, testing::WithParamInterface<OnHitCase> {};

TEST_P(ComboOnHit, AMissedBlowEndsTheChainOnlyWhenCombosGoOnByHits) {
    const OnHitCase c = GetParam();
    ready();
    pc->comboContinueOnHit = c.continueOnHit;
    // The player faces +x, so x = -5 puts the target behind and far out of the attack's box.
    if (!c.blowLands) dummy->object().setPosition({-5, 1.5f, 0});
    press("Punch");
    EXPECT_EQ(firedOf(kAllAttacks), "Punch1");
    press("Punch");
    pc->CheckForHit();
    EXPECT_EQ(pc->targetHit, c.blowLands);
    pc->Ready();
    EXPECT_EQ(firedOf(kAllAttacks), c.queued);
    // Plays out the follow-up if one was started. The second Ready has nothing queued, so the
    // press below comes between attacks and inside the window.
    pc->CheckForHit();
    pc->Ready();
    seconds(0.1f);
    press("Punch");
    EXPECT_EQ(firedOf(kAllAttacks), c.next);
}
INSTANTIATE_TEST_SUITE_P(Cases, ComboOnHit,
                         testing::Values(OnHitCase{true, false, "", "Punch1"}, OnHitCase{true, true, "Punch2", "Punch3"},
                                         OnHitCase{false, false, "Punch2", "Punch3"}));

struct ChangeCase {
    bool reset;
    const char* kick;
    const char* counter;
};
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << "reset " << c.reset; }
struct ComboChange : PlayerAttackTest, testing::WithParamInterface<ChangeCase> {};

// The punch used entry 0. Without the reset the kick takes entry 1 of its own chain, Kick2, and
// counts as the second hit; with the reset it starts at Kick1 and the counter shows Hit1.
TEST_P(ComboChange, AKickAfterAPunchRestartsTheChainWhenAsked) {
    const ChangeCase c = GetParam();
    ready();
    pc->resetComboChainOnChangeCombo = c.reset;
    attackWithBlow("Punch");
    seconds(0.4f);
    EXPECT_EQ(attackWithBlow("Kick"), c.kick);
    EXPECT_EQ(comboTexts, (Texts{c.counter}));
    EXPECT_EQ(current(), UNITSTATE::KICK);
}
INSTANTIATE_TEST_SUITE_P(Cases, ComboChange,
                         testing::Values(ChangeCase{true, "Kick1", "Hit1"}, ChangeCase{false, "Kick2", "Hit2"}));

// The record is a pointer to member, so one test body can read and blank any of the four attack
// records on the player it has just made.
struct SpecialCase {
    const char* name;
    bool running;  // else a downed enemy lies in reach
    const char* action;
    DamageObject PlayerCombat::*record;
    UNITSTATE attackState;
    bool empty;
};
void PrintTo(const SpecialCase& c, std::ostream* os) { *os << c.name; }
struct SpecialAttack : PlayerAttackTest, testing::WithParamInterface<SpecialCase> {};

// An empty running or ground record switches that attack off and still takes the press:
// no standing attack instead.
TEST_P(SpecialAttack, StartsOrSwallowsThePress) {
    const SpecialCase c = GetParam();
    ready();
    if (!c.running) {
        sb::World::BuildScope build(world);
        sb::SceneObject* e = world.create("Downed");
        e->setPosition(player->position() + sb::Vec3{1, 0, 0});
        auto* ai = e->add<EnemyAI>();
        // Disabled, so the enemy's own updates cannot move it or change the state set below.
        ai->setEnabled(false);
        ai->enemyState = UNITSTATE::KNOCKDOWNGROUNDED;
        // Replaces the whole roster, which leaves this enemy as the only candidate for the ground
        // attack.
        EnemyManager::of(world).activeEnemies = {sb::ObjectRef(e)};
    }
    // Copied before the record is blanked, as the expected name is still needed for the cases that
    // do start.
    const std::string trigger = (pc->*c.record).animTrigger;
    if (c.empty) (pc->*c.record).animTrigger.clear();
    const UNITSTATE before = c.running ? UNITSTATE::RUN : UNITSTATE::IDLE;
    state->SetState(before);
    anim->setBool("Run", true);
    press(c.action);
    EXPECT_EQ(firedOf(kAllAttacks), c.empty ? "" : trigger);
    EXPECT_EQ(current(), c.empty ? before : c.attackState);
    // Run is set in all cases. A press while running clears it even when the record is empty; a
    // ground attack leaves it alone.
    EXPECT_EQ(anim->getBool("Run"), !c.running);
}
INSTANTIATE_TEST_SUITE_P(
    Records, SpecialAttack,
    testing::Values(SpecialCase{"RunningPunch", true, "Punch", &PlayerCombat::RunningPunch, UNITSTATE::ATTACK, false},
                    SpecialCase{"RunningPunchEmpty", true, "Punch", &PlayerCombat::RunningPunch, UNITSTATE::ATTACK, true},
                    SpecialCase{"RunningKick", true, "Kick", &PlayerCombat::RunningKick, UNITSTATE::ATTACK, false},
                    SpecialCase{"RunningKickEmpty", true, "Kick", &PlayerCombat::RunningKick, UNITSTATE::ATTACK, true},
                    SpecialCase{"GroundPunch", false, "Punch", &PlayerCombat::GroundPunchData, UNITSTATE::GROUNDPUNCH, false},
                    SpecialCase{"GroundPunchEmpty", false, "Punch", &PlayerCombat::GroundPunchData, UNITSTATE::GROUNDPUNCH, true},
                    SpecialCase{"GroundKick", false, "Kick", &PlayerCombat::GroundKickData, UNITSTATE::GROUNDKICK, false},
                    SpecialCase{"GroundKickEmpty", false, "Kick", &PlayerCombat::GroundKickData, UNITSTATE::GROUNDKICK, true}),
    [](const testing::TestParamInfo<SpecialCase>& i) { return std::string(i.param.name); });

struct JumpKick : PlayerAttackTest, testing::WithParamInterface<const char*> {};

// Both buttons lead to the same kick, recorded as "Kick". It has no scheduled end and keeps
// testing for hits while in the air, so each target must be remembered to be damaged only once.
TEST_P(JumpKick, EitherButtonInTheAirKicksAndHitsEachObjectOnce) {
    const char* button = GetParam();
    ready();
    sbtest::TakesHits* second = addTarget(1.1f);
    press("Jump");
    // The player does not leave the ground in the same instant as the press, so this waits up to
    // 20 steps for lift-off.
    for (int i = 0; i < 20 && pc->isGrounded; ++i) steps(1);
    ASSERT_FALSE(pc->isGrounded);
    press(button);
    EXPECT_EQ(firedOf(kAllAttacks), "JumpKick");
    EXPECT_EQ(current(), UNITSTATE::JUMPKICK);
    EXPECT_EQ(pc->lastAttackInput, "Kick");
    EXPECT_TRUE(anim->getBool("JumpKickActive"));
    EXPECT_FALSE(pc->isInvoking("Ready"));  // the landing ends it

    seconds(0.3f);
    EXPECT_EQ(current(), UNITSTATE::JUMPKICK);
    EXPECT_EQ(dummy->hits.size(), 1u);
    EXPECT_EQ(second->hits.size(), 1u);
    // Landing ends the kick; the limit of 150 steps keeps a kick that never ends from hanging the
    // test.
    for (int i = 0; i < 150 && current() == UNITSTATE::JUMPKICK; ++i) steps(1);
    EXPECT_NE(current(), UNITSTATE::JUMPKICK);
    steps(5);
    EXPECT_EQ(dummy->hits.size(), 1u);
    EXPECT_EQ(second->hits.size(), 1u);
}
INSTANTIATE_TEST_SUITE_P(Buttons, JumpKick, testing::Values("Punch", "Kick"));

// Three outcomes in turn: a damageable target sets the flag, a bare collider on a hit layer leaves
// it set, and an empty box clears it. The flag must be true before the crate step, or that step
// would prove nothing.
TEST_F(PlayerAttackTest, TheHitTestClearsTargetHitOnlyWhenItFindsNothing) {
    ready();
    press("Punch");
    pc->CheckForHit();
    EXPECT_TRUE(pc->targetHit);
    // A collider on the hit layers with nothing to damage leaves the flag as it was.
    dummy->object().setPosition({-5, 1.5f, 0});
    {
        sb::World::BuildScope build(world);
        addBox("Crate", "DestroyableObject", {0.8f, 1, 0}, {0.4f, 0.4f, 0.4f});
    }
    pc->CheckForHit();
    EXPECT_TRUE(pc->targetHit);
    world.find("Crate")->setPosition({-5, 1, 0});
    pc->CheckForHit();
    EXPECT_FALSE(pc->targetHit);
    EXPECT_EQ(dummy->hits.size(), 1u);
}

// dx is the offset from the player along x; the player faces +x, so negative values lie behind.
struct NearbyEnemy {
    float dx;
    UNITSTATE s;
};
struct NearbyCase {
    const char* name;
    std::vector<NearbyEnemy> enemies;
    bool down;
};
void PrintTo(const NearbyCase& c, std::ostream* os) { *os << c.name; }
struct NearbyDown : PlayerAttackTest, testing::WithParamInterface<NearbyCase> {};

// The nearest enemy in front is picked first and its state looked at afterwards. A standing enemy
// at 0.6 therefore hides a downed one at 1.2. The reach of 1.5 is exclusive, and an enemy at the
// player's own x does not count as faced.
TEST_P(NearbyDown, TakesOnlyTheNearestFacedEnemyInsideTheReach) {
    const NearbyCase& c = GetParam();
    makePlayer();
    face(DIRECTION::Left);
    auto& roster = EnemyManager::of(world).activeEnemies;
    sb::World::BuildScope build(world);
    for (const NearbyEnemy& e : c.enemies) {
        sb::SceneObject* o = world.create("Enemy");
        o->setPosition(player->position() + sb::Vec3{e.dx, 0, 0});
        auto* ai = o->add<EnemyAI>();
        ai->setEnabled(false);
        ai->enemyState = e.s;
        roster.emplace_back(o);
    }
    EXPECT_EQ(pc->NearbyEnemyDown(), c.down);
}
INSTANTIATE_TEST_SUITE_P(
    Placings, NearbyDown,
    testing::Values(NearbyCase{"DownedJustInside", {{1.49f, UNITSTATE::KNOCKDOWNGROUNDED}}, true},
                    NearbyCase{"DownedAtExactlyTheReach", {{1.5f, UNITSTATE::KNOCKDOWNGROUNDED}}, false},
                    NearbyCase{"DownedAtThePlayersX", {{0, UNITSTATE::KNOCKDOWNGROUNDED}}, false},
                    NearbyCase{"DownedBehind", {{-1, UNITSTATE::KNOCKDOWNGROUNDED}}, false},
                    NearbyCase{"StandingNearerThanDowned",
                               {{1.2f, UNITSTATE::KNOCKDOWNGROUNDED}, {0.6f, UNITSTATE::IDLE}}, false},
                    NearbyCase{"DownedNearerThanStanding",
                               {{1.2f, UNITSTATE::IDLE}, {0.6f, UNITSTATE::KNOCKDOWNGROUNDED}}, true}),
    [](const testing::TestParamInfo<NearbyCase>& i) { return std::string(i.param.name); });

// With a direction of 0 the box gets no forward offset: a target at 0.8 is missed and one at 0 is
// hit, though neither counts as faced.
TEST_F(PlayerAttackTest, BeforeTheFirstHorizontalInputTheBoxIsCentredOnThePlayer) {
    makePlayer();
    EXPECT_EQ(int(pc->currentDirection), 0);
    sbtest::TakesHits* inFront = addTarget(0.8f);
    sbtest::TakesHits* onTop = addTarget(0);
    EXPECT_FALSE(pc->isFacingTarget(&inFront->object()));
    EXPECT_FALSE(pc->isFacingTarget(&onTop->object()));
    press("Punch");
    pc->CheckForHit();
    EXPECT_EQ(inFront->hits.size(), 0u);
    EXPECT_EQ(onTop->hits.size(), 1u);
    // The rest rotation: the one Right gives.
    EXPECT_NEAR(sb::Quat::angle(player->rotation(), sb::Quat::identity()), 0, 1e-3f);
}

TEST_F(PlayerAttackTest, DeathOrALeftStateOrAPauseRefusesAttackInput) {
    ready();
    // Time scale 0 is the pause; it goes back to 1 below so that the later refusals come from the
    // state or from death.
    world.time().timeScale = 0;
    press("Punch");
    press("Kick");
    EXPECT_EQ(firedOf(kAllAttacks), "");
    EXPECT_EQ(current(), UNITSTATE::IDLE);
    world.time().timeScale = 1;
    for (UNITSTATE s : {UNITSTATE::HIT, UNITSTATE::KNOCKDOWN, UNITSTATE::ATTACK, UNITSTATE::JUMPKICK}) {
        state->SetState(s);
        press("Punch");
        press("Kick");
        EXPECT_EQ(firedOf(kAllAttacks), "");
    }
    // IDLE would accept an attack, so only isDead can be what refuses this press.
    state->SetState(UNITSTATE::IDLE);
    pc->isDead = true;
    press("Punch");
    EXPECT_EQ(firedOf(kAllAttacks), "");
    EXPECT_EQ(current(), UNITSTATE::IDLE);
}

}  // namespace

/*
 * Checks what a blow does to the player: the count that leads to a knock-down, blocking, death,
 * the fall, hits in the air and the way to the game-over screen. The tests place a bare attacker
 * and pass a blow straight to the combat component, so no enemy's attack has to run. They then
 * read state, health, animator parameters and pending calls, while time moves in frames of 0.02 s.
 * The order matters: the player must exist before it can be turned, and the attacker before a blow
 * is built, because the blow takes the pointer at that moment.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/image.h"
#include "game/enemies/enemy_ai.h"
#include "game/enemies/enemy_manager.h"
#include "game/ui/ui_fader.h"
#include "game/ui/ui_manager.h"
#include "game/units/player_combat_fixture.h"

namespace {

using sbtest::PlayerCombatFixture;

struct PlayerDefenceTest : PlayerCombatFixture {
    // Null until attackerAt runs; a blow built earlier would carry a null inflictor.
    sb::SceneObject* attacker = nullptr;

    // An attacker standing at x; blows come from it as an enemy's hit test hands them.
    void attackerAt(float x) {
        // Gets a position but no collider, health or AI. A second call makes another object, and
        // blows built before it keep pointing at the first.
        attacker = world.create("Attacker");
        attacker->setPosition({x, 0, 0});
    }
    // Leaves knockDown and DefenceOverride at their defaults; a test that needs them sets them on
    // the returned copy.
    DamageObject blow(int damage = 1) const {
        DamageObject d(damage, attacker);
        d.collHeight = 1;
        return d;
    }
    void defend(bool held) {
        // The key keeps this value until it is written again, so later frames still see it held.
        // The one frame after it lets the combat code react before the caller looks at the state.
        InputManager::defendKeyDown(world) = held;
        steps(1);
    }
    int hp() const { return health->CurrentHp; }
};

struct CounterCase {
    const char* name;
    // One blow lands before the first gap, so n gaps make n + 1 blows.
    std::vector<float> gaps;  // s between consecutive blows
    int hpLost;
    int count;                // hitKnockDownCount afterwards
    UNITSTATE after;
};
void PrintTo(const CounterCase& c, std::ostream* os) { *os << c.name; }
struct HitCounter : PlayerDefenceTest, testing::WithParamInterface<CounterCase> {};

TEST_P(HitCounter, QuickHitsKnockDownAndAPauseRestartsTheCount) {
    const CounterCase& c = GetParam();
    makePlayer();
    // Left is the facing towards +x in these tests, which puts an attacker at x = 1 in front.
    face(DIRECTION::Left);
    attackerAt(1);
    pc->Hit(blow());
    for (float gap : c.gaps) {
        // Gaps are rounded to whole frames: 1.98 s is 99 frames and 2.0 s is 100, so the two cases
        // around the limit differ by a single frame.
        seconds(gap);
        pc->Hit(blow());
    }
    EXPECT_EQ(100 - hp(), c.hpLost);
    EXPECT_EQ(pc->hitKnockDownCount, c.count);
    EXPECT_EQ(current(), c.after);
}
// The third counted hit knocks down and sets the count back to 0. With gaps 0.5 and 2.0 the count
// goes 1, 2 and then starts again at 1, so all three blows cost health but the player stays in
// HIT.
INSTANTIATE_TEST_SUITE_P(
    Gaps, HitCounter,
    testing::Values(CounterCase{"TwoQuickHits", {0.5f}, 2, 2, UNITSTATE::HIT},
                    CounterCase{"ThirdQuickHit", {0.5f, 0.5f}, 3, 0, UNITSTATE::KNOCKDOWN},
                    CounterCase{"JustUnderTwoSeconds", {0.5f, 1.98f}, 3, 0, UNITSTATE::KNOCKDOWN},
                    CounterCase{"PauseOfTwoSeconds", {0.5f, 2.0f}, 3, 1, UNITSTATE::HIT},
                    // Sooner than hitThreshold: ignored whole, no damage and no count.
                    CounterCase{"TooSoon", {0.1f}, 1, 1, UNITSTATE::HIT}),
    [](const testing::TestParamInfo<CounterCase>& i) { return std::string(i.param.name); });

struct BlockCase {
    const char* name;
    bool defending;
    float attackerX;  // the player faces +x
    bool fromBehindToo;
    bool overrides;
    bool blocked;
};
void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }
struct Blocking : PlayerDefenceTest, testing::WithParamInterface<BlockCase> {};

TEST_P(Blocking, DefendingBlocksFromTheFrontAndFromBehindOnlyWhenSet) {
    const BlockCase& c = GetParam();
    // The setting is made while the player is still being built, before its first frame.
    makePlayer(100, [&](PlayerCombat& p) { p.blockAttacksFromBehind = c.fromBehindToo; });
    face(DIRECTION::Left);
    attackerAt(c.attackerX);
    defend(c.defending);
    // Stops here if the stance was not taken, since an unblocked hit would then say nothing about
    // sides or overrides.
    ASSERT_EQ(current(), c.defending ? UNITSTATE::DEFEND : UNITSTATE::IDLE);
    ASSERT_EQ(anim->getBool("Defend"), c.defending);
    // Five seconds is far longer than this test runs, so if the call is gone, the hit removed it
    // and it did not simply come due.
    pc->invoke("Ready", 5);  // an attack's pending end, which any hit cancels
    const double lastHit = pc->LastHitTime;

    DamageObject d = blow(4);
    d.DefenceOverride = c.overrides;
    pc->Hit(d);
    if (c.blocked) {
        EXPECT_EQ(hp(), 100);
        EXPECT_EQ(current(), UNITSTATE::DEFEND);
        // A blocked blow leaves no trace in the hit bookkeeping: neither the time of the last hit
        // nor the knock-down count moves. It still cancels the pending Ready.
        EXPECT_EQ(pc->LastHitTime, lastHit);
        EXPECT_EQ(pc->hitKnockDownCount, 0);
        EXPECT_FALSE(pc->isInvoking("Ready"));
        EXPECT_EQ(firedOf({"Hit1", "Hit2"}), "");
    } else {
        EXPECT_EQ(hp(), 96);
        EXPECT_EQ(current(), UNITSTATE::HIT);
        // The hit drops the stance although the key is still held, which is why the defending
        // cases are back in DEFEND once the recovery is over.
        EXPECT_FALSE(anim->getBool("Defend"));
        EXPECT_NE(firedOf({"Hit1", "Hit2"}), "");
        seconds(0.5f);  // hitRecoveryTime, then Ready
        EXPECT_EQ(current(), c.defending ? UNITSTATE::DEFEND : UNITSTATE::IDLE);
    }
}
INSTANTIATE_TEST_SUITE_P(
    Sides, Blocking,
    testing::Values(BlockCase{"FrontDefending", true, 1, false, false, true},
                    BlockCase{"BehindDefending", true, -1, false, false, false},
                    BlockCase{"BehindDefendingBlockingAllSides", true, -1, true, false, true},
                    BlockCase{"FrontDefendingOverridden", true, 1, false, true, false},
                    BlockCase{"FrontNotDefending", false, 1, false, false, false}),
    [](const testing::TestParamInfo<BlockCase>& i) { return std::string(i.param.name); });

TEST_F(PlayerDefenceTest, AFatalHitPlaysNoHitReaction) {
    makePlayer(3);
    face(DIRECTION::Left);
    attackerAt(1);
    DamageObject d = blow(5);
    // Asks for a knock-down as well, so the test shows that death wins: 5 damage against 3 health
    // must start neither the routine nor its trigger.
    d.knockDown = true;
    pc->Hit(d);
    EXPECT_TRUE(pc->isDead);
    EXPECT_TRUE(anim->getBool("Death"));
    EXPECT_EQ(firedOf({"Hit1", "Hit2", "KnockDown_Up"}), "");
    // Death is told by isDead and the animator's bool; the unit state stays as it was before the
    // blow.
    EXPECT_EQ(current(), UNITSTATE::IDLE);
    EXPECT_FALSE(pc->isInvoking("Ready"));
    EXPECT_FALSE(pc->isRoutineRunning("KnockDownSequence"));
    steps(5);
    EXPECT_EQ(firedOf({"KnockDown_Up"}), "");
}

// The threshold counts from the last hit taken: before any, a blow in the level's first
// fifth of a second lands like any other.
TEST_F(PlayerDefenceTest, TheFirstHitOfTheLevelLandsEvenInItsFirstInstants) {
    makePlayer(100, {}, 0.1f);
    // Guards the premise: with the default settling time of 0.3 s the blow would come too late to
    // test the first instants.
    ASSERT_LT(world.time().time, 0.2);
    attackerAt(1);
    pc->Hit(blow());
    EXPECT_EQ(hp(), 99);
    EXPECT_EQ(current(), UNITSTATE::HIT);
}

struct KnockdownCase {
    const char* name;
    float attackerX;
    DIRECTION facingBefore;
};
void PrintTo(const KnockdownCase& c, std::ostream* os) { *os << c.name; }
struct Knockdown : PlayerDefenceTest, testing::WithParamInterface<KnockdownCase> {};

TEST_P(Knockdown, SendsThePlayerAwayFromTheInflictorFacingItAndStandsUp) {
    const KnockdownCase& c = GetParam();
    makePlayer();
    face(c.facingBefore);
    attackerAt(c.attackerX);
    const float x0 = player->position().x;
    DamageObject d = blow();
    // With this flag a single blow is enough, without the three counted hits.
    d.knockDown = true;
    pc->Hit(d);
    EXPECT_EQ(current(), UNITSTATE::KNOCKDOWN);

    std::vector<std::string> triggers;
    bool leftTheGround = false, hitWhileDown = false;
    // At most 300 frames, 6 s, so a knock-down that never ends fails the check below instead of
    // hanging the test.
    for (int i = 0; i < 300 && current() != UNITSTATE::IDLE; ++i) {
        steps(1);
        leftTheGround = leftTheGround || !pc->IsGrounded();
        // Looked at after each frame, because firedOf clears every listed trigger that is set but
        // returns just the first. Two fired in one frame would lose the second and break the
        // sequence compared below.
        const std::string t = firedOf({"KnockDown_Up", "KnockDown_Down", "KnockDown_End", "StandUp"});
        if (!t.empty()) triggers.push_back(t);
        // Tries a blow at frames 5, 15, 25 and so on, 0.2 s apart, to cover the whole knock-down;
        // none may cost health.
        if (current() == UNITSTATE::KNOCKDOWN && i % 10 == 5) {
            const int before = hp();
            pc->Hit(blow());
            hitWhileDown = hitWhileDown || hp() != before;
        }
    }
    EXPECT_EQ(current(), UNITSTATE::IDLE);
    EXPECT_TRUE(leftTheGround);
    EXPECT_FALSE(hitWhileDown);
    EXPECT_EQ(triggers, (std::vector<std::string>{"KnockDown_Up", "KnockDown_Down", "KnockDown_End", "StandUp"}));
    // The sign makes one check serve both sides: with the attacker at 2 the player must move
    // towards -x, so a shift of -0.6 times -1 gives 0.6, above the 0.5 asked for.
    const float away = c.attackerX > x0 ? -1.0f : 1.0f;
    EXPECT_GT((player->position().x - x0) * away, 0.5f);
    const DIRECTION towards = c.attackerX > x0 ? DIRECTION::Left : DIRECTION::Right;
    EXPECT_EQ(pc->currentDirection, towards);
    // Combat and movement each keep a facing of their own, and the two must agree after the turn.
    EXPECT_EQ(player->get<PlayerMovement>()->currentDirection, towards);
    EXPECT_LT(sb::Vec3::angle(player->forward(), {0, 0, -float(dirValue(towards))}), 0.5f);
    EXPECT_TRUE(pc->isFacingTarget(attacker));
    EXPECT_NEAR(rb->velocity().x, 0, 1e-3f);
}
INSTANTIATE_TEST_SUITE_P(Sides, Knockdown,
                         testing::Values(KnockdownCase{"InflictorInFront", 2, DIRECTION::Left},
                                         KnockdownCase{"InflictorBehind", 2, DIRECTION::Right},
                                         KnockdownCase{"InflictorOnTheOtherSide", -2, DIRECTION::Left}),
                         [](const testing::TestParamInfo<KnockdownCase>& i) { return std::string(i.param.name); });

struct AirHit : PlayerDefenceTest, testing::WithParamInterface<bool> {};

TEST_P(AirHit, AHitInTheAirKnocksDownUnlessJumpsAreInvulnerable) {
    const bool invulnerable = GetParam();
    makePlayer(100, [&](PlayerCombat& p) { p.invulnerableDuringJump = invulnerable; });
    face(DIRECTION::Left);
    attackerAt(1);
    press("Jump");
    // Stops at the first frame off the ground, so the blow comes early in the jump.
    for (int i = 0; i < 20 && pc->IsGrounded(); ++i) steps(1);
    ASSERT_EQ(current(), UNITSTATE::JUMPING);
    pc->Hit(blow());
    EXPECT_EQ(hp(), invulnerable ? 100 : 99);
    // The blow has no knockDown flag and is the first one counted, so being in the air is what
    // turns it into a knock-down.
    EXPECT_EQ(current(), invulnerable ? UNITSTATE::JUMPING : UNITSTATE::KNOCKDOWN);
}
INSTANTIATE_TEST_SUITE_P(Jumps, AirHit, testing::Bool());

// The scene's interface with a shown HUD, a hidden game-over screen and a fader.
struct DeathTest : PlayerDefenceTest {
    sb::SceneObject *hud = nullptr, *gameOver = nullptr;
    UIManager* ui = nullptr;
    sb::ui::Image* faderImage = nullptr;
    std::vector<sb::SceneObject*> defeated;

    void makeInterface() {
        sb::World::BuildScope build(world);
        sb::SceneObject* root = world.create("UI");
        ui = root->add<UIManager>();
        hud = world.create("HUD", root);
        gameOver = world.create("GameOver", root);
        // Starts hidden, as the fader's image starts disabled, so that either one showing later is
        // the work of the death sequence.
        gameOver->setActive(false);
        sb::SceneObject* f = world.create("Fader", root);
        auto* fader = f->add<UIFader>();
        faderImage = f->add<sb::ui::Image>();
        faderImage->setEnabled(false);
        fader->img = faderImage;
        ui->UI_fader = fader;
        // Registers both panels under their names; ShowMenu("HUD") in the test relies on this
        // entry.
        for (auto [name, panel] : {std::pair{"HUD", hud}, std::pair{"GameOver", gameOver}}) {
            auto s = std::make_shared<UI_Screen>();
            s->UI_Name = name;
            s->UI_Gameobject = panel;
            ui->UIMenus.push_back(s);
        }
    }
    EnemyAI* makeEnemy(float x) {
        sb::World::BuildScope build(world);
        sb::SceneObject* root = world.create("Enemy");
        root->setTag("Enemy");
        root->setLayer("Enemy");
        root->setPosition({x, 0, 0});
        auto* ai = root->add<EnemyAI>();
        // Switched on explicitly, so that finding it off after the player's death means something.
        ai->enableAI = true;
        ai->randomizeValues = false;
        ai->CollisionLayer = sb::Layers::mask({"Environment"});
        ai->AttackList = {sbtest::playerAttack("Punch1")};
        root->add<HealthSystem>();
        root->add<sb::PhysicsBody>()->setFreezeRotation(true, true, true);
        auto* c = root->add<sb::CapsuleCollider>();
        c->center = sb::Vec3{0, 0.9f, 0};
        c->radius = 0.35f;
        c->height = 1.8f;
        return ai;
    }
};

TEST_F(DeathTest, DeathStopsTheEnemiesAndShowsGameOverAfterTheFade) {
    makeInterface();
    makePlayer(2);
    EnemyAI* near = makeEnemy(3);
    EnemyAI* far = makeEnemy(-6);
    // Lets the enemies wake and enter the manager's list, which is asserted next.
    steps(2);
    ui->ShowMenu("HUD", true, false);
    ASSERT_EQ(EnemyManager::of(world).enemyList.size(), 2u);
    PlayerCombat::OnPlayerDefeated(world).subscribe([this](sb::SceneObject* o) { defeated.push_back(o); }, this);

    attackerAt(3);
    pc->Hit(blow(5));
    EXPECT_EQ(defeated, std::vector<sb::SceneObject*>{player});
    EXPECT_FALSE(near->enableAI);
    EXPECT_FALSE(far->enableAI);
    // The list is emptied but the enemies live on, and near is read again at the end.
    EXPECT_TRUE(EnemyManager::of(world).enemyList.empty());
    player->send("Death");  // HealthSystem sends it on every subtraction that ends at 0
    EXPECT_EQ(defeated.size(), 1u);

    // The checks sit 0.1 s either side of each change: 1.9 and 2.1 s around the start of the fade
    // at 2 s, then 3.2 and 3.4 s around its end at 2 + 1.3 = 3.3 s.
    seconds(1.9f);
    EXPECT_FALSE(faderImage->enabled());
    seconds(0.2f);
    EXPECT_TRUE(faderImage->enabled());  // the 1.3 s fade-out began at 2 s
    seconds(1.1f);                       // 3.2 s
    EXPECT_FALSE(gameOver->activeSelf());
    EXPECT_TRUE(hud->activeSelf());
    seconds(0.2f);                       // 3.4 s
    EXPECT_TRUE(gameOver->activeSelf());
    EXPECT_FALSE(hud->activeSelf());
    EXPECT_FALSE(near->enableAI);
}

// With no UIManager in the world there is no fade to wait for, so the routine must be over just
// after its 2 s delay.
TEST_F(DeathTest, WithoutAnInterfaceTheRestartEndsQuietly) {
    makePlayer(2);
    attackerAt(3);
    pc->Hit(blow(5));
    EXPECT_TRUE(pc->isRoutineRunning("ReStartLevel"));
    seconds(2.1f);
    EXPECT_FALSE(pc->isRoutineRunning("ReStartLevel"));
}

}  // namespace

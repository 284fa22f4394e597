/*
 * Checks what an enemy does when its actions are called directly: attacking, blocking, being hit,
 * flying from a knock-down, walking, turning and root motion. handDriven empties the enemy's list
 * of AI states, so its own decisions stay out of the way while a test calls ATTACK, Hit or WalkTo.
 * Where the enemy has to be up and standing, a few steps run first; after the call, steps or
 * seconds carries it on to its next state. Table tests that make an enemy per case destroy it at
 * the end of the case, or it would stand in the way of the next one.
 */
#include "game/enemies/enemy_actions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "game/units/player_movement.h"
#include "game/enemies/enemy_fixture.h"

namespace {

using sbtest::kEnemyStep;

using sbtest::attack;

struct EnemyActionsTest : sbtest::EnemyFixture {
    // An enemy that never decides on its own, so a test drives it by hand.
    EnemyAI* handDriven(sb::Vec3 at, sbtest::EnemyParts parts = {}) {
        EnemyAI* e = makeEnemy(at, parts);
        e->ActiveAIStates.clear();
        return e;
    }
};

TEST_F(EnemyActionsTest, AttacksFollowTheListInOrderEachWithItsOwnBoxDamageAndDuration) {
    makeTarget({1, 0, 0});
    EnemyAI* e = handDriven({0, 0, 0});
    // The last two arguments are the box's size and its distance ahead: size 1 at 0.8 gives 0.8 ±
    // 0.5, so 0.3 to 1.3. The kick's 1.2 at 1 spans 0.4 to 1.6 and reaches the target at 1 as
    // well.
    e->AttackList = {attack("Punch1", 1, 0.4f, 1, 0.8f),   // box 0.3 .. 1.3 along x: reaches the target
                     attack("Punch2", 2, 0.6f, 0.5f, 3),   // box 2.75 .. 3.25: beyond the target
                     attack("Kick", 3, 0.2f, 1.2f, 1)};
    steps(3);

    const char* triggers[] = {"Punch1", "Punch2", "Kick", "Punch1"};
    const size_t hitsAfter[] = {1, 1, 2, 3};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const DamageObject& entry = e->AttackList[size_t(i % 3)];
        e->ATTACK();
        EXPECT_EQ(e->enemyState, UNITSTATE::ATTACK);
        EXPECT_TRUE(fired(e, triggers[i]));
        EXPECT_EQ(e->lastAttack.animTrigger, triggers[i]);
        EXPECT_EQ(e->lastAttack.inflictor.get(), &e->object());
        EXPECT_EQ(e->currentDirection, DIRECTION::Left);  // the target is at larger x
        // In list order the counter already points at the next entry: after the kick, with i = 2,
        // it wraps to 3 % 3 = 0.
        EXPECT_EQ(e->AttackCounter, (i + 1) % 3);

        e->CheckForHit();
        ASSERT_EQ(targetHits->hits.size(), hitsAfter[i]);
        // After the missed second punch the latest recorded hit is still the first punch's, so the
        // damage read here is 1 and not that entry's 2.
        EXPECT_EQ(targetHits->hits.back().damage, i == 1 ? 1 : entry.damage);
        EXPECT_EQ(targetHits->hits.back().inflictor.get(), &e->object());

        // One step short of the entry's duration the attack must still hold; the two steps after
        // that cross its end and bring back IDLE.
        seconds(entry.duration - kEnemyStep);
        EXPECT_EQ(e->enemyState, UNITSTATE::ATTACK);
        steps(2);
        EXPECT_EQ(e->enemyState, UNITSTATE::IDLE);
    }
}

TEST_F(EnemyActionsTest, RandomAttacksDrawEveryEntryAndKeepTheCounterInRange) {
    makeTarget({1, 0, 0});
    EnemyAI* e = handDriven({0, 0, 0});
    e->AttackList = {attack("Punch1", 1), attack("Punch2", 1), attack("Kick", 1)};
    // With random picks the counter holds the entry just drawn, not the next one as in list order,
    // which is why it can index the list below.
    e->PickRandomAttack = true;
    steps(1);
    std::set<int> drawn;
    // ATTACK runs again without waiting for the last one to end. With even draws over three
    // entries, the chance that 60 of them miss one is about 3 * (2/3)^60, under one in a billion.
    for (int i = 0; i < 60; ++i) {
        e->ATTACK();
        ASSERT_GE(e->AttackCounter, 0);
        ASSERT_LT(e->AttackCounter, 3);
        EXPECT_EQ(e->lastAttack.animTrigger, e->AttackList[size_t(e->AttackCounter)].animTrigger);
        drawn.insert(e->AttackCounter);
    }
    EXPECT_EQ(drawn.size(), 3u);
}

TEST_F(EnemyActionsTest, NoAttackStartsWhileTheTargetJumpsUnlessAllowed) {
    makeTarget({1, 0, 0});
    sb::LogCapture quiet;  // the target is no whole player
    auto* jumper = targetObject->add<PlayerMovement>();
    // Set by hand, as no real jump runs here; while it is set, ATTACK leaves the enemy in IDLE and
    // fires no trigger.
    jumper->jumpInProgress = true;
    EnemyAI* e = handDriven({0, 0, 0});
    steps(1);
    e->ATTACK();
    EXPECT_EQ(e->enemyState, UNITSTATE::IDLE);
    EXPECT_FALSE(fired(e, "Punch1"));
    e->AttackPlayerAirborne = true;
    e->ATTACK();
    EXPECT_EQ(e->enemyState, UNITSTATE::ATTACK);
}

struct BlockCase {
    const char* what;
    float defendChance;
    bool defenceOverride;
    UNITSTATE state;
    bool canDefendDuringAttack;
    bool blocked;
};

TEST_F(EnemyActionsTest, BlocksByChanceFromDefendableStatesUnlessTheAttackOverridesDefence) {
    const BlockCase cases[] = {
        {"chance 100 in IDLE", 100, false, UNITSTATE::IDLE, false, true},
        {"chance 100 in WALK", 100, false, UNITSTATE::WALK, false, true},
        {"chance 100 in DEFEND", 100, false, UNITSTATE::DEFEND, false, true},
        {"chance 100, defence overridden", 100, true, UNITSTATE::IDLE, false, false},
        {"chance 100 while flinching", 100, false, UNITSTATE::HIT, false, false},
        {"chance 100 while attacking", 100, false, UNITSTATE::ATTACK, false, false},
        {"chance 100 while attacking, allowed", 100, false, UNITSTATE::ATTACK, true, true},
        {"chance 0 in IDLE", 0, false, UNITSTATE::IDLE, false, false},
    };
    makeTarget({1, 0, 0});
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.what);
        EnemyAI* e = handDriven({-3, 0, 0});
        e->defendChance = c.defendChance;
        e->canDefendDuringAttack = c.canDefendDuringAttack;
        steps(2);
        e->enemyState = c.state;
        // A call five seconds away cannot come due here, as no time passes in the loop, so it can
        // vanish only by being cancelled.
        e->invoke("Ready", 5);
        DamageObject d = blow(3, targetObject);
        d.DefenceOverride = c.defenceOverride;
        // Ten hits put the chance to the test: at 100 each one must be blocked, at 0 none. The
        // state is put back before each hit because a hit changes it. Unblocked blows of 3 take
        // the 10 health to 7, 4, 1 and 0, where the loop ends.
        for (int i = 0; i < 10; ++i) {
            e->enemyState = c.state;
            e->Hit(d);
            // A blocked hit too cancels what was pending and restarts the attack interval.
            if (c.blocked) {
                EXPECT_FALSE(e->isInvoking("Ready"));
            }
            EXPECT_EQ(e->lastAttackTime, world.time().time);
            EXPECT_EQ(e->enemyState == UNITSTATE::DEFEND, c.blocked);
            if (hp(e) == 0) break;
        }
        EXPECT_EQ(hp(e) == 10, c.blocked);
        EXPECT_EQ(fired(e, "Defend"), c.blocked);
        world.destroyImmediate(&e->object());
    }
}

TEST_F(EnemyActionsTest, ADownedEnemyTakesOnlyGroundAttacksAndStandsUpAfterAGroundHit) {
    makeTarget({1, 0, 0});
    EnemyAI* e = handDriven({0, 0, 0});
    e->KnockdownTimeout = 0.3f;
    steps(2);
    e->enemyState = UNITSTATE::KNOCKDOWNGROUNDED;

    e->Hit(blow(3, targetObject));
    EXPECT_EQ(hp(e), 10);
    EXPECT_EQ(e->enemyState, UNITSTATE::KNOCKDOWNGROUNDED);

    DamageObject ground = blow(3, targetObject);
    ground.isGroundAttack = true;
    e->Hit(ground);
    EXPECT_EQ(hp(e), 7);
    EXPECT_EQ(e->enemyState, UNITSTATE::GROUNDHIT);
    EXPECT_TRUE(fired(e, "GroundHit"));
    // Nothing hits an enemy being hit on the ground.
    e->Hit(ground);
    EXPECT_EQ(hp(e), 7);

    // The ground hit starts a wait of KnockdownTimeout, 0.3 s, after which the stand-up animation
    // is triggered. The state stays GROUNDHIT meanwhile, and IDLE follows standUpTime later; after
    // a plain knock-down the enemy goes through STANDUP instead.
    seconds(0.3f + kEnemyStep);
    EXPECT_TRUE(fired(e, "StandUp"));
    EXPECT_EQ(e->enemyState, UNITSTATE::GROUNDHIT);
    seconds(e->standUpTime);
    EXPECT_EQ(e->enemyState, UNITSTATE::IDLE);
}

struct NoInflictorCase {
    const char* what;
    float inflictorX;  // NaN: no inflictor
    bool knockDown;
    DIRECTION facing;  // after the hit
    float moved;       // sign of the x movement the hit causes; 0 for none
};

// Projectiles' records and some knock-downs come without an inflictor.
TEST_F(EnemyActionsTest, HitsTurnAndPushByTheInflictorAndLeaveTheEnemyAloneWithoutOne) {
    const float none = std::nanf("");
    // A flinch without an inflictor neither turns nor moves the enemy. A knock-down has to go
    // somewhere, so it acts as if struck from larger x: the enemy faces Left and flies toward
    // smaller x.
    const NoInflictorCase cases[] = {
        {"flinch, inflictor at larger x", 2, false, DIRECTION::Left, -1},
        {"flinch, inflictor at smaller x", -2, false, DIRECTION::Right, 1},
        {"flinch, no inflictor", none, false, DIRECTION::Right, 0},
        {"knock-down, inflictor at larger x", 2, true, DIRECTION::Left, -1},
        {"knock-down, inflictor at smaller x", -2, true, DIRECTION::Right, 1},
        {"knock-down, no inflictor", none, true, DIRECTION::Left, -1},
    };
    makeTarget({20, 0, 4});  // without one the enemy idles every frame
    int knockDowns = 0;
    EnemyActions::OnKnockDown(world).subscribe([&](sb::SceneObject*) { ++knockDowns; });
    for (const NoInflictorCase& c : cases) {
        SCOPED_TRACE(c.what);
        EnemyAI* e = handDriven({0, 0, 0});
        e->KnockdownTimeout = 0.2f;
        steps(3);
        // Facing Right to begin with makes a final Left prove a turn. The body and the recorded
        // direction are set separately here, so that both start out agreeing.
        e->TurnToDir(DIRECTION::Right);
        e->currentDirection = DIRECTION::Right;
        sb::SceneObject* inflictor = nullptr;
        if (!std::isnan(c.inflictorX)) {
            inflictor = world.create("Inflictor");
            inflictor->setPosition({c.inflictorX, 0.5f, 0});
        }
        DamageObject d = blow(1, inflictor);
        d.knockDown = c.knockDown;
        const int knockDownsBefore = knockDowns;
        const sb::Vec3 at = e->object().position();
        e->Hit(d);
        // The spark shows at the height of the blow: the inflictor's, else the enemy's own.
        sb::SceneObject* spark = world.find("HitEffect");
        ASSERT_NE(spark, nullptr);
        EXPECT_NEAR(spark->position().y, (inflictor ? 0.5f : at.y) + d.collHeight, 1e-4f);
        EXPECT_NEAR(spark->position().x, at.x, 1e-4f);
        // Removed at once so that the next case's search by name cannot find this spark.
        world.destroyImmediate(spark);
        if (c.knockDown) {
            EXPECT_EQ(knockDowns, knockDownsBefore + 1);
            // Waits for the landing rather than for a fixed time; the limit of 200 steps keeps a
            // flight that does not land from hanging the test.
            for (int i = 0; i < 200 && e->enemyState != UNITSTATE::KNOCKDOWNGROUNDED; ++i) steps(1);
            EXPECT_EQ(e->enemyState, UNITSTATE::KNOCKDOWNGROUNDED);
        } else {
            EXPECT_EQ(e->enemyState, UNITSTATE::HIT);
            steps(10);
        }
        EXPECT_EQ(e->currentDirection, c.facing);
        // A facing along x shows as a root forward along z: dirValue gives its sign, with Right
        // along -z, and a dot product of 1 means the turn is complete.
        EXPECT_NEAR(sb::Vec3::dot(e->object().forward(), {0, 0, float(dirValue(c.facing))}), 1, 1e-3f);
        const float x = e->object().position().x;
        if (c.moved == 0) {
            EXPECT_NEAR(x, 0, 1e-3f);
        } else {
            EXPECT_GT(x * c.moved, 0.1f);
        }
        if (c.knockDown) {
            seconds(0.2f + kEnemyStep * 30);  // the slide to rest, then the time lying
            EXPECT_EQ(e->enemyState, UNITSTATE::STANDUP);
        }
        seconds(e->standUpTime + kEnemyStep);
        EXPECT_EQ(e->enemyState, UNITSTATE::IDLE);
        world.destroyImmediate(&e->object());
        if (inflictor) world.destroyImmediate(inflictor);
    }
}

// Where a knocked-down enemy flies to: its highest point and where it comes to rest. Another
// enemy standing in the flight path must change neither (the flight used to ride up over the
// other's capsule and come down far off, or stay lying on its head).
struct Flight {
    float apex = 0;
    float restX = 0;
    bool landed = false;
};

struct FlightBlocker {
    const char* what;
    const char* layer;  // "" for none in the way
};

TEST_F(EnemyActionsTest, AKnockedDownEnemyFliesPastEnemiesInItsWay) {
    // The case with nothing in the way has to come first: its flight is the reference the second
    // case is compared with.
    const FlightBlocker blockers[] = {{"nothing in the way", ""}, {"an enemy", "Enemy"}};
    makeTarget({20, 0, 4});
    sb::SceneObject* inflictor = world.create("Inflictor");
    inflictor->setPosition({2, 0, 0});
    Flight alone;
    for (const FlightBlocker& b : blockers) {
        SCOPED_TRACE(b.what);
        EnemyAI* e = handDriven({0, 0, 0});
        sb::SceneObject* blocker = nullptr;
        if (*b.layer) {
            // Standing still where the flight passes at about half its height.
            EnemyAI* other = handDriven({-2.2f, 0, 0});
            blocker = &other->object();
            blocker->setLayer(b.layer);
        }
        steps(3);
        DamageObject d = blow(1, inflictor);
        d.knockDown = true;
        e->Hit(d);
        Flight f;
        for (int i = 0; i < 150 && e->enemyState != UNITSTATE::KNOCKDOWNGROUNDED; ++i) {
            steps(1);
            // Sampled after each step of the flight, because the highest point cannot be read off
            // once the enemy lies on the ground.
            f.apex = std::max(f.apex, e->object().position().y);
        }
        f.landed = e->enemyState == UNITSTATE::KNOCKDOWNGROUNDED;
        seconds(0.6f);  // the slide to rest
        f.restX = e->object().position().x;
        EXPECT_TRUE(f.landed);
        if (!*b.layer) {
            alone = f;
            EXPECT_LT(f.restX, -3);  // it did fly past where the blocker stands
        } else {
            EXPECT_NEAR(f.apex, alone.apex, 0.05f);
            EXPECT_NEAR(f.restX, alone.restX, 0.1f);
            EXPECT_NEAR(blocker->position().x, -2.2f, 0.05f) << "the one in the way was shoved";
            EXPECT_NEAR(blocker->position().y, 0, 0.05f);
            world.destroyImmediate(blocker);
        }
        world.destroyImmediate(&e->object());
    }
}

struct WalkCase {
    const char* what;
    float targetX;  // the enemy stands at 0, facing it
    float velocitySign;
};

TEST_F(EnemyActionsTest, WalkToApproachesFromTheRangeOnRetreatsInsideTheMarginAndStandsBetween) {
    // WalkTo(2, 1) goes forward from distance 2 on, backward from 2 - 1 = 1 inward, and stands in
    // between; both limits themselves belong to the moving side.
    const WalkCase cases[] = {
        {"exactly at the range", 2.0f, 1},
        {"beyond the range", 3.0f, 1},
        {"inside the dead band", 1.5f, 0},
        {"exactly at range minus margin", 1.0f, -1},
        {"closer still", 0.8f, -1},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.what);
        makeTarget({5, 0, 0});
        EnemyAI* e = handDriven({0, 0, 0});
        e->enemyTactic = ENEMYTACTIC::KEEPCLOSEDISTANCE;
        steps(3);
        // Placed exactly, so the distance is exactly the one of the case.
        const float y = e->object().position().y;
        e->object().setPosition({0, y, 0});
        targetObject->setPosition({c.targetX, y, 0});
        // With no spread the whole walking speed lies along x, the part compared with the enemy's
        // speeds below.
        e->ZSpread = 0;
        // Refreshes the stored distance that WalkTo goes by, which still dates from before the two
        // were placed.
        e->GetDistanceToTarget();
        e->WalkTo(2, 1);
        EXPECT_EQ(e->enemyState, UNITSTATE::WALK);
        EXPECT_TRUE(e->updateVelocity);
        // A velocity of 1e-4 or less counts as 0 whatever sign it gets: the comparison yields 0 or
        // 1 and multiplies the sign.
        EXPECT_EQ(sb::sign(e->fixedVelocity.x) * (std::fabs(e->fixedVelocity.x) > 1e-4f), c.velocitySign);
        const float speed = c.velocitySign > 0 ? e->walkSpeed : e->walkBackwardSpeed;
        EXPECT_NEAR(std::fabs(e->fixedVelocity.x), c.velocitySign == 0 ? 0 : speed, 1e-4f);
        if (c.velocitySign == 0) {
            EXPECT_EQ(anim(e)->getFloat("MovementSpeed"), 0);
        }
        world.destroyImmediate(&e->object());
        world.destroyImmediate(targetObject);
    }
}

struct BlockedWalkCase {
    const char* what;
    bool wall;
    bool drop;
    bool ignoreCliffs;
    bool walks;
};

TEST_F(EnemyActionsTest, AWallOrADropAheadStopsTheWalkUnlessCliffsAreIgnored) {
    const BlockedWalkCase cases[] = {
        {"open floor", false, false, false, true},
        {"wall ahead", true, false, false, false},
        {"drop ahead", false, true, false, false},
        {"drop ahead, cliffs ignored", false, true, true, true},
    };
    for (const BlockedWalkCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The floor ends 0.2 ahead of the enemy's feet when there is a drop.
        sb::SceneObject* floor = c.drop ? addBox("Ledge", {-9.8f, -0.5f, 0}, {20, 1, 10}) : nullptr;
        // The wall's near face is at 0.8 - 0.25 = 0.55, and the ledge's edge at -9.8 + 10 = 0.2.
        sb::SceneObject* wall = c.wall ? addBox("Wall", {0.8f, 1, 0}, {0.5f, 2, 10}) : nullptr;
        sb::SceneObject* mainFloor = world.find("Floor");
        // The ledge must be the only ground here, or the main floor would fill the drop; the
        // pointer is kept to switch the floor back on at the end of the case.
        if (c.drop) mainFloor->setActive(false);
        makeTarget({5, 0, 0});
        EnemyAI* e = handDriven({0, 0, 0});
        e->ignoreCliffs = c.ignoreCliffs;
        e->lookaheadDistance = 0.3f;
        steps(3);
        ASSERT_TRUE(e->IsGrounded());
        e->GetDistanceToTarget();
        // Any value other than 0 would do: reading 0 afterwards then shows that the stopped walk
        // itself reset it.
        anim(e)->setFloat("MovementSpeed", 7);
        e->WalkTo(1.4f, 0);
        EXPECT_EQ(e->fixedVelocity.x > 1, c.walks);
        EXPECT_EQ(e->wallspotted, c.wall);
        EXPECT_EQ(e->cliffSpotted, c.drop && !c.ignoreCliffs);
        if (!c.walks) {
            EXPECT_EQ(anim(e)->getFloat("MovementSpeed"), 0);
        }
        world.destroyImmediate(&e->object());
        world.destroyImmediate(targetObject);
        if (floor) world.destroyImmediate(floor);
        if (wall) world.destroyImmediate(wall);
        mainFloor->setActive(true);
    }
}

struct NamesCase {
    const char* text;
    std::set<std::string> names;
};

TEST_F(EnemyActionsTest, NamesComeFromTheNonEmptyLinesOfTheList) {
    // The second case shows that a line holding a lone carriage return counts as empty and that C
    // comes back without its own. With nothing but empty lines the search gives up and returns an
    // empty name.
    const NamesCase cases[] = {
        {"A\n\nB", {"A", "B"}},
        {"\r\nC\r\n", {"C"}},
        {"\n\n\n", {""}},  // 100 empty draws in a row
    };
    EnemyAI* e = handDriven({0, 0, 0});
    for (const NamesCase& c : cases) {
        SCOPED_TRACE(c.text);
        auto list = std::make_shared<sb::TextAsset>();
        list->text = c.text;
        e->enemyNamesList = sb::AssetRef<sb::TextAsset>(list);
        std::set<std::string> drawn;
        for (int i = 0; i < 50; ++i) drawn.insert(e->GetRandomName());
        EXPECT_EQ(drawn, c.names);
    }
}

TEST_F(EnemyActionsTest, LookingAtATargetTurnsAtMostRotationSpeedPerFrameAndEqualXCountsAsLeft) {
    makeTarget({20, 0, 0});
    EnemyAI* e = handDriven({0, 0, 0});
    steps(1);
    sb::SceneObject* t = world.create("Spot");
    e->TurnToDir(DIRECTION::Right);  // along -z
    world.time().deltaTime = 0.1f;   // 1.5 radians at the default speed

    // Half a turn from -z to +z is 3.14 radians, so it takes three calls: 1.5, then 3.0 in all
    // with 8.1 degrees left, then the rest without overshooting. The recorded direction is Left
    // after the first call, before the body has come round.
    t->setPosition({0, 0, 5});
    e->LookAtTarget(t);
    EXPECT_EQ(e->currentDirection, DIRECTION::Left);
    EXPECT_EQ(anim(e)->getFloat("MovementSpeed"), 0);  // the animator hears only the facing
    EXPECT_EQ(e->object().find("Model")->get<UnitAnimator>()->currentDirection, DIRECTION::Left);
    EXPECT_NEAR(sb::Vec3::angle(e->object().forward(), sb::Vec3::back()), 1.5f * sb::kRadToDeg, 0.01f);
    e->LookAtTarget(t);
    EXPECT_NEAR(sb::Vec3::angle(e->object().forward(), sb::Vec3::forward()), 180 - 3 * sb::kRadToDeg, 0.01f);
    e->LookAtTarget(t);
    EXPECT_NEAR(sb::Vec3::angle(e->object().forward(), sb::Vec3::forward()), 0, 0.01f);

    t->setPosition({-0.01f, 0, 0});
    e->LookAtTarget(t);
    EXPECT_EQ(e->currentDirection, DIRECTION::Right);
    e->LookAtTarget(nullptr);
    EXPECT_EQ(e->currentDirection, DIRECTION::Right);
}

TEST_F(EnemyActionsTest, RootMotionOfTheModelMovesTheRootAlongTheFacing) {
    EnemyAI* e = handDriven({0, 0, 0});
    steps(1);
    sb::SceneObject* model = e->object().find("Model");
    anim(e)->applyRootMotion = true;
    e->currentDirection = DIRECTION::Right;
    // Facing Right amounts to half a turn, so the model's offset of 0.3 and 0.1 moves the root by
    // -0.3 and -0.1. The model goes back to zero in the same call, or the offset would be added
    // again by the next one.
    model->setLocalPosition({0.3f, 0, 0.1f});
    e->OnLateUpdate();
    EXPECT_EQ(model->localPosition(), sb::Vec3::zero());
    EXPECT_NEAR(e->object().position().x, -0.3f, 1e-5f);
    EXPECT_NEAR(e->object().position().z, -0.1f, 1e-5f);

    anim(e)->applyRootMotion = false;
    model->setLocalPosition({0.3f, 0, 0});
    e->OnLateUpdate();
    EXPECT_EQ(model->localPosition().x, 0.3f);
}

}  // namespace

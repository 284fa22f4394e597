/*
 * Places a target and some enemies in a stepped world and checks what the enemies decide: range
 * band, tactic, attack timing, depth spread, death and how they cope with bad content. A case
 * either runs the world in fixed steps or calls one AI method directly, then reads the enemy's
 * public state and the triggers left on its animator. Where a case has a target, the target is
 * made before the enemies. Looking at a trigger with fired also clears it, so several cases call
 * it once to drop an old trigger before the part they measure.
 */
#include "game/enemies/enemy_ai.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/content_fixture.h"
#include "engine/core/log.h"
#include "engine/core/object_template.h"
#include "engine/core/resources.h"
#include "game/enemies/enemy_fixture.h"

namespace {

using sbtest::kEnemyStep;

struct EnemyAITest : sbtest::EnemyFixture {
    // Settled on the floor, then put exactly where the case wants it.
    EnemyAI* standingAt(float x) {
        EnemyAI* e = makeEnemy({x, 0, 0});
        const std::vector<UNITSTATE> active = e->ActiveAIStates;
        // The list is set aside for the settling steps and restored afterwards, so the case itself
        // runs with the enemy's own states.
        e->ActiveAIStates.clear();
        steps(3);
        // Settling may shift the body, so the position is written again. Height 0 is the top of
        // the fixture's floor.
        e->object().setPosition({x, 0, 0});
        e->ActiveAIStates = active;
        // With no depth offset the outcome depends on the x distance alone.
        e->ZSpread = 0;
        return e;
    }
};

struct RangeCase {
    sb::Vec3 offset;  // target minus enemy
    RANGE expected;
};

// The rows sit on both sides of the band edges: 1.4 along x with a depth of 0.99 is still attack
// range, but a depth of 1 or an x of 1.41 is not; 2.99 is close and 3 is already mid.
TEST_F(EnemyAITest, TheTargetFallsInTheRangeBandOfItsDistanceAlongXAndInDepth) {
    const RangeCase cases[] = {
        {{1.4f, 0, 0.99f}, RANGE::ATTACKRANGE},
        {{-1.4f, 0, -0.99f}, RANGE::ATTACKRANGE},
        {{1.4f, 0, 1}, RANGE::CLOSERANGE},
        {{1.41f, 0, 0}, RANGE::CLOSERANGE},
        {{2.99f, 0, 0}, RANGE::CLOSERANGE},
        {{3, 0, 0}, RANGE::MIDRANGE},
        {{3, 1.5f, 2.98f}, RANGE::MIDRANGE},  // 3D distance 4.49
        {{3, 1.5f, 3}, RANGE::FARRANGE},      // 3D distance exactly 4.5
        {{-6, 0, 0}, RANGE::FARRANGE},
    };
    makeTarget({0, 0, 0});
    EnemyAI* e = makeEnemy({0, 0, 0});
    e->target = targetObject;
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.x << ", " << c.offset.y << ", " << c.offset.z);
        // The enemy stays at the origin and the world is never stepped, so the target's position
        // is the offset itself.
        targetObject->setPosition(c.offset);
        EXPECT_EQ(e->GetDistanceToTarget(), c.expected);
        // The stored distance is the full 3D length, height included, even though attack range is
        // judged along x and in depth: the row (3, 1.5, 3) stores 4.5.
        EXPECT_FLOAT_EQ(e->distance, c.offset.length());
    }
    // A missing target has to read as far away, which keeps it out of attack range.
    e->target = nullptr;
    EXPECT_EQ(e->GetDistanceToTarget(), RANGE::FARRANGE);
}

// What a single AI call must leave behind. Idle and Nothing both end in the IDLE state and differ
// in whether the Idle trigger was fired; the last three all end in WALK and differ in the velocity
// along x.
enum class Did { Attack, Idle, Nothing, Approach, Stand, Retreat };

struct DecisionCase {
    ENEMYTACTIC tactic;
    float enemyX;  // the target stands at 0
    bool dropAhead;
    Did did;
};

const char* tacticName(ENEMYTACTIC t) {
    // The null pointer only carries the enum type that selects the enumNames overload. A value
    // without an entry comes out as "?".
    for (const sb::EnumEntry& e : enumNames(static_cast<ENEMYTACTIC*>(nullptr)))
        if (e.value == int(t)) return e.name;
    return "?";
}

// Each row gets a fresh enemy and exactly one direct AI call. No world step runs between the setup
// and the call, so the decision sees the range and flags as they were written here.
TEST_F(EnemyAITest, EachTacticAttacksInReachAndOtherwiseKeepsItsDistance) {
    using T = ENEMYTACTIC;
    const DecisionCase cases[] = {
        // In attack range, nothing ahead: every tactic attacks.
        {T::ENGAGE, -1, false, Did::Attack},
        {T::KEEPCLOSEDISTANCE, -1, false, Did::Attack},
        {T::KEEPMEDIUMDISTANCE, -1, false, Did::Attack},
        {T::KEEPFARDISTANCE, -1, false, Did::Attack},
        {T::STANDSTILL, -1, false, Did::Attack},
        // In attack range with a drop ahead.
        {T::ENGAGE, -1, true, Did::Nothing},
        {T::KEEPCLOSEDISTANCE, -1, true, Did::Retreat},
        {T::KEEPMEDIUMDISTANCE, -1, true, Did::Retreat},
        {T::KEEPFARDISTANCE, -1, true, Did::Retreat},
        {T::STANDSTILL, -1, true, Did::Idle},
        // Close range, 2.5 away.
        {T::ENGAGE, -2.5f, false, Did::Approach},
        {T::KEEPCLOSEDISTANCE, -2.5f, false, Did::Approach},
        {T::KEEPMEDIUMDISTANCE, -2.5f, false, Did::Stand},
        {T::KEEPFARDISTANCE, -2.5f, false, Did::Retreat},
        {T::STANDSTILL, -2.5f, false, Did::Idle},
    };
    makeTarget({0, 0, 0});
    for (const DecisionCase& c : cases) {
        SCOPED_TRACE(testing::Message() << tacticName(c.tactic) << " at " << c.enemyX << (c.dropAhead ? ", drop" : ""));
        EnemyAI* e = standingAt(c.enemyX);
        e->enemyTactic = c.tactic;
        // The interval case below measures 1.2 s between attacks, and this enemy has only lived
        // for the three settling steps, 0.06 s. Moving its last attack 2 s back leaves range,
        // tactic and drop as the only things that decide.
        e->lastAttackTime = world.time().time - 2;  // the interval has passed
        e->range = e->GetDistanceToTarget();
        // Written by hand because the floor has no real edge near these positions.
        e->cliffSpotted = c.dropAhead;
        // Cleared first, so that a true value afterwards can only come from this AI call.
        e->updateVelocity = false;
        // Drops an Idle trigger left over from settling; otherwise the Nothing rows could fail on
        // an old one.
        fired(e, "Idle");

        e->AI();
        const bool requested = e->updateVelocity;
        const float vx = e->fixedVelocity.x;
        switch (c.did) {
            case Did::Attack: EXPECT_EQ(e->enemyState, UNITSTATE::ATTACK); break;
            case Did::Idle:
                EXPECT_EQ(e->enemyState, UNITSTATE::IDLE);
                EXPECT_TRUE(fired(e, "Idle"));
                break;
            case Did::Nothing:
                EXPECT_EQ(e->enemyState, UNITSTATE::IDLE);
                EXPECT_FALSE(fired(e, "Idle"));
                EXPECT_FALSE(requested);
                break;
            case Did::Approach:
            case Did::Stand:
            case Did::Retreat:
                EXPECT_EQ(e->enemyState, UNITSTATE::WALK);
                // Without a request fixedVelocity would be an old value, so the case stops before
                // judging it.
                ASSERT_TRUE(requested);
                // The enemy stands at negative x with the target at 0, so a positive velocity
                // closes in. Both comparisons run for all three outcomes; Stand needs both to be
                // false, that is a speed within 0.1 either way.
                EXPECT_EQ(vx > 0.1f, c.did == Did::Approach) << vx;
                EXPECT_EQ(vx < -0.1f, c.did == Did::Retreat) << vx;
                break;
        }
        // The target is at the larger x in all rows and the expected value is still Left, so don't
        // read the name as the sign of x.
        EXPECT_EQ(e->currentDirection, DIRECTION::Left);  // turned toward the target in every case
        // Removed at once, so the next row's enemy does not share the floor with this one.
        world.destroyImmediate(&e->object());
    }
}

TEST_F(EnemyAITest, AnEnemyInReachAttacksAtMostOncePerIntervalCountedFromItsLastAttackOrHit) {
    makeTarget({1, 0, 0});
    EnemyAI* e = makeEnemy({0, 0, 0});
    e->enemyTactic = ENEMYTACTIC::STANDSTILL;
    // At 0.3 s the attack is over well before the next one is due, so the enemy leaves ATTACK and
    // its next entry can be seen.
    e->AttackList = {sbtest::attack("Punch1", 0, 0.3f)};
    std::vector<double> attacks;
    const auto run = [&](float s) {
        for (int i = 0; i < int(s / kEnemyStep + 0.5f); ++i) {
            const UNITSTATE before = e->enemyState;
            steps(1);
            // Only the step that enters ATTACK counts. The state lasts for many steps, and
            // counting those would record one attack several times.
            if (e->enemyState == UNITSTATE::ATTACK && before != UNITSTATE::ATTACK) attacks.push_back(world.time().time);
        }
    };
    // Attacks are due near 1.2 s and 2.4 s; a third would come near 3.6 s, after this run has
    // ended.
    run(3);
    ASSERT_EQ(attacks.size(), 2u);
    EXPECT_NEAR(attacks[0], 1.2, 0.03);
    EXPECT_NEAR(attacks[1] - attacks[0], 1.2, 0.03);

    // A hit taken restarts the interval.
    const double hitAt = world.time().time;
    // The blow lands at 3 s. Counted from the last attack, the next would follow about 0.6 s
    // later, so a gap of 1.2 s shows that the hit restarted the count.
    e->Hit(blow(1, targetObject));
    run(2);
    ASSERT_EQ(attacks.size(), 3u);
    EXPECT_NEAR(attacks[2] - hitAt, 1.2, 0.03);
}

// The widest spread of three engagers lies beyond the depth tolerance of attack range;
// each engager still lines up inside it and strikes.
TEST_F(EnemyAITest, EveryEngagerOfAThreeEnemyWaveLinesUpInDepthAndAttacks) {
    makeTarget({0, 0, 0});
    std::vector<EnemyAI*> enemies;
    for (int i = 0; i < 3; ++i) {
        enemies.push_back(makeEnemy({-4.0f - 1.5f * float(i), 0, 0}));
        enemies.back()->AttackList = {sbtest::attack("Punch1", 0, 0.3f)};
    }
    std::vector<bool> attacked(3, false);
    for (int s = 0; s < int(8 / kEnemyStep); ++s) {
        steps(1);
        // The result is latched on each step because ATTACK comes and goes; looking only at the
        // end could miss an enemy that had already struck.
        for (size_t i = 0; i < 3; ++i) attacked[i] = attacked[i] || enemies[i]->enemyState == UNITSTATE::ATTACK;
    }
    // Guards the premise: if the third enemy's offset were inside half the depth tolerance, the
    // case would pass without testing the lining up.
    ASSERT_GT(enemies[2]->ZSpread, enemies[2]->hitZRange / 2);
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(attacked[i]) << "engager " << i << " never attacked";
}

TEST_F(EnemyAITest, ATargetIsIgnoredUntilItComesInSightAndThenFollowedAnywhere) {
    makeTarget({12, 0, 0});
    EnemyAI* e = makeEnemy({0, 0, 0});
    steps(20);
    EXPECT_FALSE(e->targetSpotted);
    EXPECT_NEAR(e->object().position().x, 0, 1e-3f);

    targetObject->setPosition({9, 0, 0});
    steps(1);
    EXPECT_TRUE(e->targetSpotted);
    // The target was unseen at 12 and seen at 9. At 30 it is beyond both, so still being spotted
    // shows that sight is needed only once.
    targetObject->setPosition({30, 0, 0});
    steps(30);
    EXPECT_TRUE(e->targetSpotted);
    EXPECT_EQ(e->enemyState, UNITSTATE::WALK);
    EXPECT_GT(e->object().position().x, 0.5f);
}

struct SpreadCase {
    int enemies;
    std::vector<float> offsets;
};

// The registry position minus half the count less one, in real numbers: an even count
// spreads as evenly as an odd one.
TEST_F(EnemyAITest, EnemiesThatStartTogetherSpreadSymmetricallyInDepth) {
    // With four enemies, positions 0 to 3 less 1.5 give -1.5, -0.5, 0.5 and 1.5. The row holds
    // twice these values, with the last cut from 3 to 1.3.
    const SpreadCase cases[] = {
        {1, {0}},
        {2, {-1, 1}},
        {3, {-2, 0, 1.3f}},  // the upper side is limited to attackRangeDistance - 0.1
        {4, {-3, -1, 1, 1.3f}},
    };
    for (const SpreadCase& c : cases) {
        SCOPED_TRACE(c.enemies);
        // Destroyed enemies still count in the list, so leftovers from the previous row would
        // shift the positions of the new ones.
        EnemyManager::of(world).enemyList.clear();
        std::vector<EnemyAI*> enemies;
        for (int i = 0; i < c.enemies; ++i) {
            enemies.push_back(makeEnemy({-20.0f + 2 * float(i), 0, 0}));
            // The expected offsets are stated for this radius, not for the fixture's 0.35, so it
            // is set before the first step.
            enemies.back()->object().get<sb::CapsuleCollider>()->radius = 0.5f;
        }
        // Six steps, one more than 0.1 s, after which the offsets must have been set.
        seconds(0.1f + kEnemyStep);
        for (int i = 0; i < c.enemies; ++i) EXPECT_FLOAT_EQ(enemies[size_t(i)]->ZSpread, c.offsets[size_t(i)]) << i;
        for (EnemyAI* e : enemies) world.destroyImmediate(&e->object());
    }
}

TEST_F(EnemyAITest, DeathLeavesTheRegistryAndTheEnemyLayerAndIsReportedOnce) {
    makeTarget({20, 0, 0});
    EnemyAI* e = makeEnemy({0, 0, 0});
    EnemyAI* other = makeEnemy({-3, 0, 0});
    steps(2);
    // Ten is the fixture's full health, so this one blow kills.
    e->Hit(blow(10, targetObject));

    EXPECT_TRUE(e->isDead);
    EXPECT_FALSE(e->enableAI);
    EXPECT_EQ(e->enemyState, UNITSTATE::DEATH);
    EXPECT_EQ(e->object().layer(), sb::Layers::nameToLayer("Default"));
    EXPECT_TRUE(anim(e)->getBool("isDead"));
    EXPECT_TRUE(fired(e, "Death"));
    ASSERT_EQ(EnemyManager::of(world).enemyList.size(), 1u);
    EXPECT_EQ(EnemyManager::of(world).enemyList[0].get(), &other->object());
    EXPECT_EQ(deaths, std::vector<sb::SceneObject*>{&e->object()});

    // The corpse lies for 2 s; with nothing drawn there is no blinking, and it is gone.
    sb::ObjectRef corpse = &e->object();
    seconds(1.9f);
    ASSERT_TRUE(corpse);
    // Together with the wait above this makes 2.1 s. The object is gone now, so only the reference
    // may be asked, not e.
    seconds(0.2f);
    EXPECT_FALSE(corpse);
}

// A corpse keeps DEATH through the flicker: nothing wakes it, no hit lands on it and its
// death is not reported again (each report pays coins).
TEST_F(EnemyAITest, ACorpseTakesNoHitAndIsNeverReportedTwice) {
    makeTarget({20, 0, 0});
    EnemyAI* e = makeEnemy({0, 0, 0});
    steps(2);
    e->Hit(blow(10, targetObject));
    ASSERT_EQ(deaths.size(), 1u);

    // The three runs of ten steps add up to 0.6 s, inside the 2 s a corpse lies, so e stays valid
    // to the end.
    steps(10);
    EXPECT_EQ(e->enemyState, UNITSTATE::DEATH);
    // These two calls only clear flinch triggers the killing blow may have left, so the check
    // below speaks for the second blow alone.
    fired(e, "Hit1");
    fired(e, "Hit2");
    e->Hit(blow(5, targetObject));  // a projectile tests only the tag
    steps(10);
    EXPECT_EQ(e->enemyState, UNITSTATE::DEATH);
    EXPECT_FALSE(fired(e, "Hit1") || fired(e, "Hit2"));
    // The health component reports 0 again on any later subtraction.
    e->object().get<HealthSystem>()->SubstractHealth(1);
    steps(10);
    EXPECT_EQ(deaths.size(), 1u);
    EXPECT_EQ(e->enemyState, UNITSTATE::DEATH);
}

TEST_F(EnemyAITest, AnEnemyThatDiesLyingDownTakesTheGroundHitAndNeverStandsUp) {
    makeTarget({20, 0, 0});
    EnemyAI* e = makeEnemy({0, 0, 0});
    e->KnockdownTimeout = 0.3f;
    steps(2);
    // The state is set directly instead of being reached through a real knockdown.
    e->enemyState = UNITSTATE::KNOCKDOWNGROUNDED;
    DamageObject ground = blow(10, targetObject);
    ground.isGroundAttack = true;
    e->Hit(ground);

    EXPECT_TRUE(fired(e, "GroundHit"));
    EXPECT_FALSE(fired(e, "Death"));
    // Waits out the knockdown timeout and the stand-up time with 0.2 s to spare, so a late rise
    // would be noticed.
    seconds(0.3f + e->standUpTime + 0.2f);
    EXPECT_FALSE(fired(e, "StandUp"));
    EXPECT_EQ(e->enemyState, UNITSTATE::DEATH);
    EXPECT_EQ(deaths.size(), 1u);
}

TEST_F(EnemyAITest, AboutThreeInFiveDeathsDropTheHealthItem) {
    auto pickup = std::make_shared<sb::ObjectTemplate>();
    pickup->root_->name = "HealthPickup";
    pickup->complete_ = true;
    makeTarget({0, 0, 4.6f});
    constexpr int kDeaths = 200;
    for (int i = 0; i < kDeaths; ++i) {
        // Fills four rows of 50: x runs from -25 to 24 and z from -4 to 2, which keeps them all on
        // the floor.
        EnemyAI* e = makeEnemy({-25.0f + float(i % 50), 0, -4.0f + 2 * float(i / 50)});
        e->healthObj = sb::TemplateRef(pickup);
    }
    steps(1);
    for (EnemyAI* e : world.findAllActive<EnemyAI>()) e->Death();
    int drops = 0;
    for (sb::SceneObject* r : world.roots()) drops += r->name() == "HealthPickup";
    // Three in five of 200 is 120, and the accepted counts lie strictly between 90 and 150. That
    // is over four standard deviations (about 7 each) to either side.
    EXPECT_GT(drops, kDeaths * 45 / 100);
    EXPECT_LT(drops, kDeaths * 75 / 100);
}

TEST_F(EnemyAITest, WithTheAIOffOrNoTargetALivingEnemyIdlesEveryFrame) {
    makeTarget({1, 0, 0});
    EnemyAI* off = makeEnemy({0, 0, 0});
    off->enableAI = false;
    EnemyAI* alone = makeEnemy({-5, 0, 0});
    steps(2);
    alone->target = nullptr;
    for (EnemyAI* e : {off, alone}) {
        // Forcing WALK and using up the old trigger means the single step below has to bring back
        // both the state and the trigger.
        e->enemyState = UNITSTATE::WALK;
        fired(e, "Idle");
    }
    steps(1);
    for (EnemyAI* e : {off, alone}) {
        EXPECT_EQ(e->enemyState, UNITSTATE::IDLE);
        EXPECT_TRUE(fired(e, "Idle"));
    }
}

// Content mistakes are one error line each, naming the enemy; the enemy still runs.
TEST_F(EnemyAITest, AnEnemyTemplateWithoutHealthAttacksOrNamesSaysSoOnceAndKeepsGoing) {
    sbtest::TempContent content;
    // The template has no HealthSystem, an empty AttackList, and asks for a random name without a
    // component to supply names.
    content.write("BadEnemy.json", R"({"type": "template", "root": {
        "name": "BadEnemy", "tag": "Enemy", "layer": "Enemy",
        "components": [
          {"type": "EnemyAI", "fields": {"enableAI": true, "pickARandomName": true, "AttackList": [],
                                         "CollisionLayer": ["Environment"]}},
          {"type": "PhysicsBody", "fields": {"freezeRotationX": true, "freezeRotationY": true, "freezeRotationZ": true}},
          {"type": "CapsuleCollider", "fields": {"center": [0, 0.9, 0], "radius": 0.35, "height": 1.8}}
        ]}})");
    auto tmpl = sb::Resources::load<sb::ObjectTemplate>("BadEnemy");
    ASSERT_NE(tmpl, nullptr);

    makeTarget({1, 0, 0});
    // Capturing starts before the enemy is created, so errors logged while it wakes are counted
    // too.
    sb::LogCapture log;
    sb::SceneObject* o = sb::instantiate(world, *tmpl, {0, 0, 0}, sb::Quat::identity());
    auto* e = o->get<EnemyAI>();
    // 100 steps are 2 s, longer than the 1.2 s attack interval.
    steps(100);  // in reach all along: the AI asks it to attack
    // Fifty would kill a fixture enemy five times over; without a health component this one has to
    // survive it.
    e->Hit(blow(50, targetObject));
    steps(30);

    const std::vector<std::string> errors = log.errors();
    // The total rules out repeated or extra lines, and the loop below then ties one line to each
    // mistake.
    ASSERT_EQ(errors.size(), 3u) << testing::PrintToString(errors);
    for (const char* what : {"HealthSystem", "AttackList", "names"}) {
        int lines = 0;
        for (const std::string& line : errors) lines += line.find(what) != std::string::npos;
        EXPECT_EQ(lines, 1) << what;
    }
    for (const std::string& line : errors) EXPECT_NE(line.find("'BadEnemy'"), std::string::npos) << line;
    EXPECT_EQ(e->enemyName, "");
    EXPECT_FALSE(e->isDead);
    EXPECT_EQ(e->enemyState, UNITSTATE::IDLE);
}

}  // namespace

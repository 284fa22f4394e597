// Hit-stop: a landed blow holds both units' animation for a few fixed steps, the victim
// jolted harder; off (the default), a blow changes nothing of the kind.
#include "game/units/hit_stop.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/enemies/enemy_fixture.h"
#include "game/frame/player_options.h"

namespace {

struct HitStopTest : sbtest::EnemyFixture {
    EnemyAI* victim = nullptr;
    EnemyAI* attacker = nullptr;

    void SetUp() override {
        EnemyFixture::SetUp();
        makeTarget({25, 0, 0});
        victim = makeEnemy({0, 0, 0}, {.hp = 100});
        attacker = makeEnemy({1, 0, 0}, {.hp = 100});
        steps(2);
    }
    // Fixed steps the victim's animation stood still after the blow, and the widest jolt
    // of each model, up to a limit.
    struct Seen {
        int frozenSteps = 0;
        float victimShake = 0, attackerShake = 0;
    };
    Seen land(bool knockDown) {
        DamageObject d = blow(1, &attacker->object());
        d.knockDown = knockDown;
        victim->Hit(d);
        Seen s;
        for (int i = 0; i < 20; ++i) {
            s.victimShake = std::max(s.victimShake, std::fabs(model(victim).localPosition().x));
            s.attackerShake = std::max(s.attackerShake, std::fabs(model(attacker).localPosition().x));
            if (anim(victim)->speed != 0) break;
            EXPECT_EQ(anim(attacker)->speed, 0) << "step " << i;
            ++s.frozenSteps;
            steps(1);
        }
        return s;
    }
    static sb::SceneObject& model(EnemyAI* e) { return *e->object().find("Model"); }
};

TEST_F(HitStopTest, ABlowHoldsThreeStepsAKnockDownSixAndTheVictimShakesMore) {
    PlayerOptions::of(world).hitStop = true;
    const struct {
        bool knockDown;
        int steps;
    } cases[] = {{false, HitStop::kSteps}, {true, HitStop::kKnockDownSteps}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.knockDown ? "knock-down" : "plain blow");
        const Seen s = land(c.knockDown);
        EXPECT_EQ(s.frozenSteps, c.steps);
        EXPECT_GT(s.victimShake, s.attackerShake);
        EXPECT_GT(s.attackerShake, 0);
        // Both play on where they stood.
        EXPECT_EQ(anim(attacker)->speed, 1);
        EXPECT_EQ(model(victim).localPosition(), sb::Vec3::zero());
        EXPECT_EQ(model(attacker).localPosition(), sb::Vec3::zero());
        seconds(4);
    }
    EXPECT_EQ(HitStop::kSteps, 3);
}

TEST_F(HitStopTest, OffABlowFreezesNobodyAndAddsNothingToTheUnits) {
    const Seen s = land(false);
    EXPECT_EQ(s.frozenSteps, 0);
    EXPECT_EQ(s.victimShake, 0);
    EXPECT_EQ(model(victim).get<HitStop>(), nullptr);
    EXPECT_EQ(model(attacker).get<HitStop>(), nullptr);
}

}  // namespace

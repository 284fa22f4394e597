// The shipped difficulty table applied to enemies: health, the damage of their attacks,
// how many attack at once and their pause between attacks.
#include "game/frame/difficulty.h"

#include <gtest/gtest.h>

#include "game/enemies/enemy_fixture.h"
#include "game/frame/player_options.h"

namespace {

struct Row {
    Difficulty difficulty;
    int hp;             // of an enemy authored with 10
    int damage;         // of an attack authored with 2
    int attackers;      // of a wave with 3 slots
    float interval;     // s, of an enemy authored with 1.2
};

void PrintTo(const Row& r, std::ostream* os) { *os << difficultyLabel(r.difficulty); }

struct DifficultyTest : sbtest::EnemyFixture, testing::WithParamInterface<Row> {};

TEST_P(DifficultyTest, TheTableScalesEveryEnemyAtItsStart) {
    const Row& r = GetParam();
    PlayerOptions::of(world).difficulty = r.difficulty;
    makeTarget({25, 0, 0});
    std::vector<EnemyAI*> enemies;
    for (int i = 0; i < 5; ++i) enemies.push_back(makeEnemy({-10.0f + 2 * float(i), 0, 0}));
    steps(2);

    const HealthSystem& h = *enemies[0]->object().get<HealthSystem>();
    EXPECT_EQ(h.MaxHp, r.hp);
    EXPECT_EQ(h.CurrentHp, r.hp);
    EXPECT_EQ(enemies[0]->AttackList[0].damage, r.damage);
    EXPECT_FLOAT_EQ(enemies[0]->attackInterval, r.interval);

    EnemyManager& m = EnemyManager::of(world);
    EXPECT_EQ(m.MaxEnemyAttacking(), r.attackers);
    m.SetEnemyTactics();
    int engaged = 0;
    for (EnemyAI* e : enemies) engaged += e->enemyTactic == ENEMYTACTIC::ENGAGE;
    EXPECT_EQ(engaged, r.attackers);
}

// Normal is the game as authored; the others are the shipped Difficulty.json.
INSTANTIATE_TEST_SUITE_P(Shipped, DifficultyTest,
                         testing::Values(Row{Difficulty::Easy, 7, 1, 2, 1.8f}, Row{Difficulty::Normal, 10, 2, 3, 1.2f},
                                         Row{Difficulty::Hard, 14, 3, 4, 0.84f}),
                         [](const auto& info) { return std::string(difficultyLabel(info.param.difficulty)); });

TEST(DifficultyLevel, ScaledCountsRoundAndAHitNeverDropsToNothing) {
    EXPECT_EQ(DifficultyLevel::scaled(2, 0.6f), 1);
    EXPECT_EQ(DifficultyLevel::scaled(1, 0.1f), 1);
    EXPECT_EQ(DifficultyLevel::scaled(0, 1.5f), 0);
    EXPECT_EQ(DifficultyLevel::scaled(5, 0), 0);
}

}  // namespace

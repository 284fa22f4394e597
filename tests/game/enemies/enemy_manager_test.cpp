/*
 * Checks how the limited attacker slots are shared among five enemies, and how a death, a flinch,
 * the player's death or an absent enemy changes the shares. SetUp wakes the five and deals the
 * tactics once; a case then disturbs the group and compares the tactics in the order the enemies
 * were made. Enemies take part through their real Hit path, so the manager is mostly tested by
 * what reaches it from them.
 */
#include "game/enemies/enemy_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/enemies/enemy_fixture.h"

namespace {

using sbtest::kEnemyStep;

using T = ENEMYTACTIC;

// Five enemies woken together, the target out of sight so that none moves by itself.
struct EnemyManagerTest : sbtest::EnemyFixture {
    // In order of creation, which is also the order in which slots are dealt. Entries stay here
    // after a death or removal, so an index keeps naming the same enemy.
    std::vector<EnemyAI*> enemies;
    EnemyManager* manager = nullptr;

    void SetUp() override {
        EnemyFixture::SetUp();
        makeTarget({25, 0, 0});
        for (int i = 0; i < 5; ++i) enemies.push_back(makeEnemy({-10.0f + 2 * float(i), 0, 0}));
        manager = &EnemyManager::of(world);
        seconds(0.1f + kEnemyStep);
        // As the wave system does 0.1 s after a wave starts.
        manager->SetEnemyTactics();
    }

    // Reads all five, so it can't be used once one of them has been destroyed.
    std::vector<T> tactics() const {
        std::vector<T> out;
        for (EnemyAI* e : enemies) out.push_back(e->enemyTactic);
        return out;
    }
    // One of ten health points: enough to make an enemy flinch, not to kill it.
    void hit(int i) { enemies[size_t(i)]->Hit(blow(1, targetObject)); }
};

TEST_F(EnemyManagerTest, TheFirstThreeToRegisterEngageAndTheRestKeepAMediumDistance) {
    EXPECT_EQ(manager->MaxEnemyAttacking(), 3);
    EXPECT_EQ(manager->enemyList.size(), 5u);
    EXPECT_EQ(tactics(), (std::vector<T>{T::ENGAGE, T::ENGAGE, T::ENGAGE, T::KEEPMEDIUMDISTANCE, T::KEEPMEDIUMDISTANCE}));
}

TEST_F(EnemyManagerTest, ADeathReDealsTheAttackerSlotsAmongTheSurvivors) {
    // The slots of a list without number 1 go to 0, 2 and 3, so number 3 moves up and 4 still
    // waits.
    enemies[1]->Hit(blow(10, targetObject));
    ASSERT_TRUE(enemies[1]->isDead);
    EXPECT_EQ(manager->enemyList.size(), 4u);
    EXPECT_EQ(enemies[0]->enemyTactic, T::ENGAGE);
    EXPECT_EQ(enemies[2]->enemyTactic, T::ENGAGE);
    EXPECT_EQ(enemies[3]->enemyTactic, T::ENGAGE);
    EXPECT_EQ(enemies[4]->enemyTactic, T::KEEPMEDIUMDISTANCE);
}

TEST_F(EnemyManagerTest, AFlinchingDistanceKeeperEngagesAndTheFirstOtherEnemyMakesRoom) {
    // Number 4 gains a slot and number 0 loses one, so there are still three attackers.
    hit(4);
    EXPECT_EQ(tactics(), (std::vector<T>{T::KEEPMEDIUMDISTANCE, T::ENGAGE, T::ENGAGE, T::KEEPMEDIUMDISTANCE, T::ENGAGE}));
    // The first entry is demoted again, whatever it was: four attackers until the next deal.
    hit(3);
    EXPECT_EQ(tactics(), (std::vector<T>{T::KEEPMEDIUMDISTANCE, T::ENGAGE, T::ENGAGE, T::ENGAGE, T::ENGAGE}));
    // A flinching attacker changes nothing.
    hit(1);
    EXPECT_EQ(tactics(), (std::vector<T>{T::KEEPMEDIUMDISTANCE, T::ENGAGE, T::ENGAGE, T::ENGAGE, T::ENGAGE}));

    // The deal starts afresh from list order 0, 1, 3, 4. Number 4 loses the slot it won by
    // flinching, and number 0 gets its own back.
    enemies[2]->Hit(blow(10, targetObject));
    EXPECT_EQ(enemies[0]->enemyTactic, T::ENGAGE);
    EXPECT_EQ(enemies[1]->enemyTactic, T::ENGAGE);
    EXPECT_EQ(enemies[3]->enemyTactic, T::ENGAGE);
    EXPECT_EQ(enemies[4]->enemyTactic, T::KEEPMEDIUMDISTANCE);
}

TEST_F(EnemyManagerTest, AfterThePlayersDeathNoEnemyDecidesAndTheListIsEmpty) {
    targetObject->setPosition({-5, 0, 0});  // in sight and in reach of some
    steps(30);
    manager->PlayerHasDied();
    EXPECT_TRUE(manager->enemyList.empty());
    // One step is allowed for the change before the positions are taken for comparison.
    steps(1);
    for (EnemyAI* e : enemies) {
        EXPECT_FALSE(e->enableAI);
        const sb::Vec3 at = e->object().position();
        steps(30);
        EXPECT_EQ(e->enemyState, UNITSTATE::IDLE);
        EXPECT_NEAR(e->object().position().x, at.x, 1e-3f);
    }
}

TEST_F(EnemyManagerTest, EnemiesGoneOrSwitchedOffAreSkippedButStillCountInTheList) {
    // From here enemies[0] dangles, so the checks below use only the other indices.
    world.destroyImmediate(&enemies[0]->object());
    enemies[2]->object().setActive(false);
    manager->SetEnemyTactics();
    EXPECT_EQ(manager->enemyList.size(), 5u);
    ASSERT_EQ(manager->activeEnemies.size(), 3u);
    EXPECT_EQ(manager->activeEnemies[0].get(), &enemies[1]->object());
    EXPECT_EQ(enemies[1]->enemyTactic, T::ENGAGE);
    EXPECT_EQ(enemies[3]->enemyTactic, T::ENGAGE);
    EXPECT_EQ(enemies[4]->enemyTactic, T::ENGAGE);

    manager->ForceEnemyTactic(T::STANDSTILL);
    for (int i : {1, 3, 4}) EXPECT_EQ(enemies[size_t(i)]->enemyTactic, T::STANDSTILL);
    // The switched-off enemy was not reached and keeps the tactic dealt to it in SetUp.
    EXPECT_EQ(enemies[2]->enemyTactic, T::ENGAGE);
}

}  // namespace

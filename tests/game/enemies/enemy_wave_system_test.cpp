#include "game/enemies/enemy_wave_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/enemies/area_collider_trigger.h"
#include "tests/game/enemies/wave_fixture.h"

namespace {

using T = ENEMYTACTIC;

struct EnemyWaveSystemTest : sbtest::WaveFixture {
    static bool on(EnemyAI* e) { return e->object().activeInHierarchy(); }
};

TEST_F(EnemyWaveSystemTest, OnlyTheFirstWavesEnemiesAreSwitchedOnAndRegistered) {
    buildLevel({2, 1});
    steps(1);
    EXPECT_TRUE(on(enemies[0][0]) && on(enemies[0][1]));
    EXPECT_FALSE(on(enemies[1][0]));
    EXPECT_EQ(EnemyManager::of(world).enemyList.size(), 2u);
    EXPECT_EQ(camera->CurrentAreaCollider.get(), areas[0]);
    EXPECT_FALSE(areas[0]->isTrigger);
    EXPECT_FALSE(areas[1]->object().activeSelf());
}

// Killing the last enemy of a wave moves the camera bound and shows the hand at once,
// but the next wave's enemies wait until the player walks into the cleared area, which
// then goes; an enemy walking in changes nothing.
TEST_F(EnemyWaveSystemTest, AClearedAreaBecomesTheTriggerThatStartsTheNextWave) {
    buildLevel({2, 2}, /*maxAttackers=*/1);
    steps(1);
    kill(enemies[0][0]);
    EXPECT_EQ(waves->currentWave, 0);
    EXPECT_EQ(pointer->shown, 1);
    kill(enemies[0][1]);
    EXPECT_EQ(waves->currentWave, 1);
    EXPECT_EQ(pointer->shown, 2);
    EXPECT_EQ(camera->CurrentAreaCollider.get(), areas[1]);
    EXPECT_TRUE(areas[1]->object().activeSelf());
    EXPECT_TRUE(areas[0]->isTrigger);
    EXPECT_NE(areas[0]->object().get<AreaColliderTrigger>(), nullptr);
    steps(25);
    EXPECT_FALSE(on(enemies[1][0]) || on(enemies[1][1]));

    sb::SceneObject* stranger = world.create("Stranger");
    stranger->setTag("Enemy");
    stranger->setPosition(areas[0]->object().position());
    stranger->add<sb::PhysicsBody>();
    stranger->add<sb::SphereCollider>();
    steps(2);
    EXPECT_FALSE(on(enemies[1][0]));
    EXPECT_NE(world.find("Waves/Area0"), nullptr);

    const int hiddenBefore = pointer->hidden;
    enterArea(0);
    EXPECT_TRUE(on(enemies[1][0]) && on(enemies[1][1]));
    EXPECT_EQ(pointer->hidden, hiddenBefore + 1);
    EXPECT_EQ(world.find("Waves/Area0"), nullptr);
    // The attackers are dealt 0.1 s after the start, by the level's limit.
    EXPECT_EQ(EnemyManager::of(world).MaxEnemyAttacking(), 1);
    seconds(0.12f);
    EXPECT_EQ(enemies[1][0]->enemyTactic, T::ENGAGE);
    EXPECT_EQ(enemies[1][1]->enemyTactic, T::KEEPMEDIUMDISTANCE);
}

TEST_F(EnemyWaveSystemTest, EveryDeathPaysCoinsAndOnlyTheCurrentWavesCountTowardItsEnd) {
    buildLevel({2, 1});
    EnemyAI* outsider = makeEnemy({-2, 0, 0});  // in no wave
    steps(1);
    const int before = coins();
    kill(outsider);
    kill(enemies[0][0]);
    EXPECT_EQ(coins(), before + 2 * EnemyWaveSystem::kCoinsPerKill);
    EXPECT_EQ(waves->currentWave, 0);
    EXPECT_EQ(waves->EnemyWaves[0].EnemyList.size(), 1u);
    // A repeated death message is no second death.
    enemies[0][0]->object().send("Death");
    EXPECT_EQ(coins(), before + 2 * EnemyWaveSystem::kCoinsPerKill);
    kill(enemies[0][1]);
    EXPECT_EQ(coins(), before + 3 * EnemyWaveSystem::kCoinsPerKill);
    EXPECT_EQ(waves->currentWave, 1);
}

TEST_F(EnemyWaveSystemTest, AWaveListingMissingEnemiesStillEndsWithThoseThatArePresent) {
    sb::LogCapture log;
    {
        sb::World::BuildScope build(world);
        buildLevel({1, 1});
        // Two entries in a row that name nothing, as content with broken paths gives.
        waves->EnemyWaves[0].EnemyList.insert(waves->EnemyWaves[0].EnemyList.begin(), 2, sb::ObjectRef());
    }
    steps(1);
    EXPECT_EQ(log.errors(), std::vector<std::string>{"EnemyWaveSystem on 'Waves': wave 0 \"Wave0\" names 2 missing enemies; "
                                                      "the wave goes on without"});
    EXPECT_EQ(waves->EnemyWaves[0].EnemyList.size(), 1u);
    kill(enemies[0][0]);
    EXPECT_EQ(waves->currentWave, 1);
}

// After the last wave: optional slow motion for its span of real time, a second, a
// two-second fade, the player removed, then the level-complete screen or another scene.
TEST(EnemyWaveSystemEnd, TheLastKillEndsTheLevel) {
    struct Level : sbtest::WaveFixture {
        void TestBody() override {}
    };
    struct Case {
        const char* name;
        bool slowMotion;
        bool loadNewLevel;
        const char* levelName;
        double fadeAfter;                // real s from the last kill to the fade
        std::vector<std::string> calls;  // what the screens were asked
        const char* sceneAfter;
    };
    const std::vector<std::string> shown = {"FadeOut 2.0", "DisableAllScreens", "ShowMenu LevelComplete"};
    const Case cases[] = {
        {"screen", false, false, "", 1.0, shown, "Level"},
        // 1.5 s of real time at a fifth of the speed, then the second at full speed; a wait
        // in game time would put the fade 1.2 s later.
        {"slow motion on the last hit", true, false, "", 2.5, shown, "Level"},
        {"next scene", false, true, "Next", 1.0, {"FadeOut 2.0"}, "Next"},
        {"next scene without a name", false, true, "", 1.0, {"FadeOut 2.0"}, "Level"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Level f;
        f.SetUp();
        f.buildLevel({1});
        f.waves->activateSlowMotionOnLastHit = c.slowMotion;
        f.waves->effectDuration = 1.5f;
        f.waves->loadNewLevel = c.loadNewLevel;
        f.waves->levelName = c.levelName;
        f.steps(1);
        sb::ObjectRef player(f.targetObject);
        const double killed = f.world.time().realtimeSinceStartup;
        f.kill(f.enemies[0][0]);
        EXPECT_FLOAT_EQ(f.world.time().timeScale, c.slowMotion ? 0.2f : 1.0f);
        f.seconds(float(c.fadeAfter) - 0.05f);
        EXPECT_TRUE(f.flowCalls.empty());
        f.seconds(0.1f);
        ASSERT_FALSE(f.flowCalls.empty());
        EXPECT_NEAR(f.flowCalls[0].real - killed, c.fadeAfter, 0.05);
        EXPECT_TRUE(player);
        f.seconds(2.1f);
        EXPECT_FALSE(player);
        EXPECT_EQ(f.flowSince(), c.calls);
        EXPECT_EQ(sb::SceneManager::of(f.world).activeSceneName(), c.sceneAfter);
    }
}

TEST_F(EnemyWaveSystemTest, WithoutAWaveSystemInTheSceneThreeEnemiesAttackAtOnce) {
    buildLevel({1}, 2);
    steps(1);
    EXPECT_EQ(EnemyManager::of(world).MaxEnemyAttacking(), 2);
    world.destroy(&waves->object());
    steps(1);
    EXPECT_EQ(EnemyManager::of(world).MaxEnemyAttacking(), 3);
}

}  // namespace

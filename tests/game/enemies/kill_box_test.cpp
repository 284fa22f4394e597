#include "game/enemies/kill_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/enemies/wave_fixture.h"

namespace {

struct KillBoxTest : sbtest::WaveFixture {
    KillBox* box = nullptr;

    // A trigger volume in a gap of the floor, far from the level's waves.
    void makeKillBox(bool restartOnPlayer, bool restartOnEnemy) {
        sb::SceneObject* o = world.create("KillBox");
        o->setPosition({20, -3, 0});
        auto* c = o->add<sb::BoxCollider>();
        c->size = sb::Vec3{4, 2, 10};
        c->isTrigger = true;
        box = o->add<KillBox>();
        box->RestartOnPlayerKill = restartOnPlayer;
        box->RestartOnEnemyKill = restartOnEnemy;
    }
    // Drops `o` into the box.
    void pushIn(sb::SceneObject& o) {
        o.setPosition(box->object().position());
        steps(2);
    }
    // The scene was loaded again: its marker is a new one.
    bool restarted() const { return !levelMarker && world.find("LevelMarker"); }
    sb::ObjectRef levelMarker;
};

TEST(KillBox, RemovesWhateverFallsInAndRestartsTheLevelAsItsFlagsSay) {
    struct Level : KillBoxTest {
        void TestBody() override {}
    };
    struct Case {
        const char* name;
        const char* tag;
        bool restartOnPlayer, restartOnEnemy;
        bool restarts;
    };
    const Case cases[] = {
        {"player, restart on player", "Player", true, false, true},
        {"player, restart on enemy only", "Player", false, true, false},
        {"enemy, restart on enemy", "Enemy", false, true, true},
        {"enemy, restart on player only", "Enemy", true, false, false},
        {"crate, both flags", "Untagged", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Level t;
        t.SetUp();
        t.levelMarker = t.world.find("LevelMarker");
        t.makeKillBox(c.restartOnPlayer, c.restartOnEnemy);
        sb::SceneObject* faller = t.world.create("Faller");
        faller->setTag(c.tag);
        faller->add<sb::PhysicsBody>();
        faller->add<sb::SphereCollider>();
        sb::ObjectRef fallen(faller);
        t.steps(1);
        t.pushIn(*faller);
        EXPECT_FALSE(fallen);
        EXPECT_EQ(t.flowSince(), c.restarts ? std::vector<std::string>{"FadeOut 0.7"} : std::vector<std::string>{});
        t.seconds(0.6f);
        EXPECT_FALSE(t.restarted());
        t.seconds(0.2f);
        EXPECT_EQ(t.restarted(), c.restarts);
    }
}

// An enemy that falls in counts as beaten, once: its coins are paid and its wave can end.
TEST_F(KillBoxTest, AnEnemyThatFallsInIsReportedOnceAsIfItHadDied) {
    buildLevel({2, 1});
    makeKillBox(false, false);
    steps(1);
    const int before = coins();
    sb::SceneObject* faller = &enemies[0][0]->object();  // gone once it has fallen
    pushIn(*faller);
    EXPECT_EQ(deaths, std::vector<sb::SceneObject*>{faller});
    EXPECT_EQ(coins(), before + EnemyWaveSystem::kCoinsPerKill);
    EXPECT_EQ(EnemyManager::of(world).enemyList.size(), 1u);

    // One that died first is not counted again when its body falls in.
    EnemyAI* corpse = enemies[0][1];
    kill(corpse);
    ASSERT_EQ(waves->currentWave, 1);
    pushIn(corpse->object());
    EXPECT_EQ(deaths.size(), 2u);
    EXPECT_EQ(coins(), before + 2 * EnemyWaveSystem::kCoinsPerKill);
    EXPECT_EQ(waves->currentWave, 1);
}

}  // namespace

/*
 * Loads the real game scene, lets it run for a second and a half and counts what came up, first
 * from a fresh start and then across a restart. The checks look for exactly one of each service,
 * level, player and music object, because a missing or doubled one is the likely result of a wrong
 * start order. An empty error log is part of the contract in both tests.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "game/audio/audio_player.h"
#include "game/bootstrap/game_manager.h"
#include "game/camera/camera_follow.h"
#include "game/frame/input_manager.h"
#include "game/ui/ui_manager.h"

namespace {

// The game scene as it ships: services, the first level, an environment, the player on
// the street's floor and the camera following them.
struct GameScene : testing::Test {};

TEST_F(GameScene, BringsUpTheLevelWithThePlayerOnTheFloorAndTheCameraOnThem) {
    // The seed decides which environment is built, so several are tried; the checks hold whichever
    // it is.
    for (uint64_t seed : {1, 2, 3, 4}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        sb::Random::seed(seed);
        sb::LogCapture log;
        sb::World world;
        ASSERT_TRUE(sb::SceneManager::of(world).loadSceneNow("01_Game"));
        world.runSeconds(1.5f);

        EXPECT_EQ(world.findAllActive<AudioPlayer>().size(), 1u);
        EXPECT_EQ(world.findAllActive<InputManager>().size(), 1u);
        EXPECT_EQ(world.findAllActive<UIManager>().size(), 1u);
        EXPECT_EQ(world.findAllActive<sb::Light>().size(), 1u);
        ASSERT_NE(GameManager::instance(world).get(), nullptr);
        EXPECT_NE(world.find("Level01_Street"), nullptr);
        // Exactly one environment, lit by its own entry of the colour arrays.
        const GameManager& gm = *GameManager::instance(world);
        int built = 0, index = -1;
        // The index keeps the last match, so it is only meaningful once built is known to be 1,
        // which the assertion after the loop ensures.
        for (size_t i = 0; i < gm.environments.size(); ++i)
            if (world.find(gm.environments[i].get()->root().name)) ++built, index = int(i);
        ASSERT_EQ(built, 1);
        EXPECT_EQ(sb::Renderer::of(world).ambient().sky, gm.environmentLightsSky[size_t(index)]);

        auto players = world.findWithTag("Player");
        ASSERT_EQ(players.size(), 1u);
        // The street's floor is at y = 0; a player who fell through or still hangs in the air
        // after 1.5 seconds fails this.
        EXPECT_NEAR(players[0]->position().y, 0, 0.05f);
        auto* follow = world.findActive<CameraFollow>();
        ASSERT_NE(follow, nullptr);
        ASSERT_EQ(follow->targets.size(), 1u);
        EXPECT_EQ(follow->targets[0].get(), players[0]);

        int music = 0;
        for (sb::SceneObject* r : world.roots()) music += r->name() == "Music";
        EXPECT_EQ(music, 1);
        EXPECT_EQ(log.errors(), std::vector<std::string>{});
    }
}

// A restart reloads the scene: the interface kept from the first run serves again, the
// rest comes anew, once.
TEST_F(GameScene, ARestartBringsEverythingUpOnceMore) {
    sb::LogCapture log;
    sb::World world;
    ASSERT_TRUE(sb::SceneManager::of(world).loadSceneNow("01_Game"));
    world.runSeconds(1.5f);
    // This pointer is kept to compare identities after the restart.
    UIManager* ui = world.findActive<UIManager>();
    ASSERT_NE(ui, nullptr);

    ui->Restart();
    world.runSeconds(1.5f);
    // One interface is not enough: it must be the same object as before, not a new copy that
    // replaced it.
    EXPECT_EQ(world.findAllActive<UIManager>(), std::vector<UIManager*>{ui});
    EXPECT_EQ(world.findAllActive<AudioPlayer>().size(), 1u);
    EXPECT_EQ(world.findAllActive<CameraFollow>().size(), 1u);
    EXPECT_EQ(world.findWithTag("Player").size(), 1u);
    int levels = 0, music = 0;
    // A level or music root left over from the first run would raise its count to 2.
    for (sb::SceneObject* r : world.roots()) {
        levels += r->name() == "Level01_Street";
        music += r->name() == "Music";
    }
    EXPECT_EQ(levels, 1);
    EXPECT_EQ(music, 1);
    EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

}  // namespace

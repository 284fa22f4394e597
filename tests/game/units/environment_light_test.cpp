/*
 * Checks that an environment's light replaces the one the level brought along, by switching that
 * one off.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/light.h"
#include "game/units/environment_light.h"

namespace {

TEST(EnvironmentLight, TakesOverFromTheLevelsOwnLight) {
    sb::World world;
    sb::Light* levelSun = nullptr;
    sb::Light* moon = nullptr;
    {
        sb::World::BuildScope build(world);
        levelSun = world.create("Level")->add<sb::Light>();
        sb::SceneObject* env = world.create("Night");
        moon = env->add<sb::Light>();
        env->add<EnvironmentLight>();
    }
    world.runFrames(1);
    EXPECT_FALSE(levelSun->enabled());
    EXPECT_TRUE(moon->enabled());
    // The search skips the disabled sun, so the moon is found although it was created second.
    EXPECT_EQ(world.findActive<sb::Light>(), moon);
}

}  // namespace

/*
 * Checks that a scrolling picture shifts its texture sideways with game time, on a material of its
 * own. The parameterised test builds two renderers on one shared material, adds the scroller to
 * the first, runs the frames and reads both offsets back. A separate test covers an object with no
 * renderer, which must log an error and survive further frames.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/units/scrolling_background.h"

namespace {

struct ScrollCase {
    const char* what;
    sb::Vec2 start;
    float timeScale;
    int frames;     // at 1/60 s of real time
    // The drift is 0.01 per game second: 600 frames are 10 s, giving 0.1; from 0.5, 120 frames
    // give 0.52; at half time scale 600 frames give 0.05.
    float expectX;  // offset.x afterwards
};

class ScrollingBackgroundTest : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(ScrollingBackgroundTest, DriftsAlongXByGameTimeAndKeepsY) {
    const ScrollCase& c = GetParam();
    sb::World world;
    auto shared = std::make_shared<sb::Material>();
    sb::MeshRenderer* picture = nullptr;
    sb::MeshRenderer* neighbour = nullptr;
    {
        sb::World::BuildScope build(world);
        sb::SceneObject* o = world.create("Clouds");
        picture = o->add<sb::MeshRenderer>();
        picture->sharedMaterial = shared;
        o->add<ScrollingBackground>()->offset = c.start;
        neighbour = world.create("SameMaterial")->add<sb::MeshRenderer>();
        neighbour->sharedMaterial = shared;
    }
    world.time().timeScale = c.timeScale;
    world.runFrames(c.frames);

    const sb::Vec2 now = picture->currentMaterial().textureOffset("_MainTex");
    EXPECT_NEAR(now.x, c.expectX, 1e-4f);
    EXPECT_FLOAT_EQ(now.y, c.start.y);
    // Its own copy moves: the other renderer of the shared material stays put.
    EXPECT_EQ(neighbour->currentMaterial().textureOffset("_MainTex"), sb::Vec2{});
}

// The last argument makes the what text part of the test name, so it must hold just letters,
// digits and underscores, and differ between cases.
INSTANTIATE_TEST_SUITE_P(Cases, ScrollingBackgroundTest,
                         ::testing::Values(ScrollCase{"TenSeconds", {0, 0.25f}, 1, 600, 0.1f},
                                           ScrollCase{"FromAStartOffset", {0.5f, 0.75f}, 1, 120, 0.52f},
                                           ScrollCase{"HalfTimeScale", {0, 0}, 0.5f, 600, 0.05f},
                                           ScrollCase{"Paused", {0.3f, 0.1f}, 0, 600, 0.3f}),
                         [](const auto& info) { return info.param.what; });

TEST(ScrollingBackground, WithoutARendererSaysSoAndRunsOn) {
    sb::World world;
    sb::LogCapture log;
    {
        sb::World::BuildScope build(world);
        world.create("Bare")->add<ScrollingBackground>();
    }
    world.runFrames(3);
    EXPECT_TRUE(log.containsError("ScrollingBackground on 'Bare': no MeshRenderer to scroll"));
}

}  // namespace

/*
 * Checks where a blob shadow lies, how large it is, when it is hidden and how it tilts. The
 * fixture builds a flat floor, a slope and a shadow object with the visible blob as its child. The
 * tests move the bone, run one frame and read the result: position, scale and rotation from the
 * shadow object, visibility from the child's renderer.
 */
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/units/simple_blob_shadow.h"

namespace {

// A floor with its top at y = 0 over x -5..5, a slope beside it, and a bone to follow.
struct SimpleBlobShadowTest : testing::Test {
    sb::World world;
    sb::SceneObject* bone = nullptr;
    SimpleBlobShadow* shadow = nullptr;
    sb::MeshRenderer* blob = nullptr;

    void SetUp() override {
        addBox("Floor", {0, -0.5f, 0}, {10, 1, 10}, sb::Quat::identity());
        // Centred at x 20, the slope leaves a gap after the floor ends at x 5; the hiding test
        // uses x 8 inside it.
        addBox("Slope", {20, -0.5f, 0}, {10, 1, 10}, sb::Quat::angleAxis(20, {0, 0, 1}));
        sb::World::BuildScope build(world);
        bone = world.create("Hips");
        shadow = world.create("Shadow")->add<SimpleBlobShadow>();
        blob = world.create("Blob", &shadow->object())->add<sb::MeshRenderer>();
        shadow->FollowBone = bone;
        shadow->GroundLayerMask = sb::Layers::mask({"Environment"});
        shadow->Yoffset = 0.01f;
    }
    void addBox(const char* name, sb::Vec3 at, sb::Vec3 size, sb::Quat turn) {
        sb::SceneObject* o = world.create(name);
        o->setLayer("Environment");
        o->setPosition(at);
        o->setRotation(turn);
        o->add<sb::BoxCollider>()->size = size;
    }
};

// The scale is 1 plus half the height above the ground: 2 units up gives 2, and 5 units up gives
// 3.5. The shadow takes x and z from the bone but stays at Yoffset, 0.01 above the floor.
TEST_F(SimpleBlobShadowTest, LiesOnTheGroundUnderTheBoneGrowingWithItsHeight) {
    struct Case { const char* what; sb::Vec3 boneAt; float scale; };
    const Case cases[] = {
        {"at ground level", {1, 0.0005f, 2}, 1},
        {"2 units up", {1, 2, 2}, 2},
        {"5 units up", {-3, 5, -1}, 3.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bone->setPosition(c.boneAt);
        world.frame(1 / 60.0f);
        EXPECT_TRUE(blob->enabled());
        sb::Vec3 at = shadow->object().position();
        EXPECT_NEAR(at.x, c.boneAt.x, 1e-3f);
        EXPECT_NEAR(at.y, 0.01f, 1e-3f);
        EXPECT_NEAR(at.z, c.boneAt.z, 1e-3f);
        EXPECT_NEAR(shadow->object().localScale().x, c.scale, 1e-3f);
        EXPECT_NEAR(shadow->object().localScale().y, c.scale, 1e-3f);
        EXPECT_NEAR(shadow->object().localScale().z, c.scale, 1e-3f);
        EXPECT_NEAR(shadow->object().up().y, 1, 1e-4f);
    }
}

TEST_F(SimpleBlobShadowTest, IsHiddenOverEmptySpaceAndShownAgainOverGround) {
    struct Case { const char* what; sb::Vec3 boneAt; bool shown; };
    // The order matters: the last case shows the blob coming back after it was hidden. In the
    // second there is floor at x 1, but 10.5 units down, out of the ray's range.
    const Case cases[] = {
        {"beyond the floor", {8, 1, 0}, false},
        {"ground further down than the ray reaches", {1, 10.5f, 0}, false},
        {"back over the floor", {1, 1, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bone->setPosition(c.boneAt);
        world.frame(1 / 60.0f);
        EXPECT_EQ(blob->enabled(), c.shown);
    }
}

TEST_F(SimpleBlobShadowTest, TiltsToTheSlopeUnlessToldNotTo) {
    // The slope's normal is world up turned by the same 20 degrees, with a y of about 0.94, so a
    // shadow left flat would fail.
    const sb::Vec3 normal = sb::Quat::angleAxis(20, {0, 0, 1}) * sb::Vec3::up();
    bone->setPosition({20, 3, 0});
    world.frame(1 / 60.0f);
    sb::Vec3 up = shadow->object().up();
    EXPECT_NEAR(up.x, normal.x, 1e-3f);
    EXPECT_NEAR(up.y, normal.y, 1e-3f);
    EXPECT_NEAR(up.z, normal.z, 1e-3f);

    // The tilt from the first half is cleared by hand; what is then tested is that the next frame
    // doesn't bring it back.
    shadow->object().setRotation(sb::Quat::identity());
    shadow->followTerrainRotation = false;
    world.frame(1 / 60.0f);
    EXPECT_NEAR(shadow->object().up().y, 1, 1e-4f);
}

}  // namespace

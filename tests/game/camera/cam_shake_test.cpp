#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "game/camera/cam_shake.h"
#include "game/frame/player_options.h"

namespace {

// A binary-exact frame time, so progress steps of dt / time add up without rounding.
constexpr float kDt = 1.0f / 64;

struct ShakeRig {
    sb::World world;
    sb::SceneObject* rig = world.create("GameCamera");
    sb::SceneObject* camera = world.create("Main Camera", rig);
    CamShake* shake = camera->add<CamShake>();

    ShakeRig() {
        rig->setPosition({-5, 2, 10});
        // A frame first, so a shake starts with a real frame time as it does in play.
        world.frame(kDt);
    }
};

TEST(CamShake, LastsAQuarterSecondWithTheDefaultTimeAndEndsAtLocalZero) {
    ShakeRig r;
    r.shake->camShakeX = sb::AnimationCurve::constant(0, 1, 1);
    r.shake->camShakeY = sb::AnimationCurve::constant(0, 1, 2);
    r.shake->camShakeZ = sb::AnimationCurve::constant(0, 1, 3);

    r.shake->Shake(0.1f);
    sb::Vec3 o = r.camera->localPosition();
    EXPECT_FLOAT_EQ(o.x, 0.1f);
    EXPECT_FLOAT_EQ(o.y, 0.2f);
    EXPECT_FLOAT_EQ(o.z, 0.3f);
    // The offset is local: the camera rides on the rig.
    EXPECT_FLOAT_EQ(r.camera->position().x, -4.9f);

    r.world.runFrames(15, kDt);  // 0.234 s
    EXPECT_FLOAT_EQ(r.camera->localPosition().y, 0.2f);
    r.world.frame(kDt);          // 0.25 s
    EXPECT_EQ(r.camera->localPosition(), sb::Vec3{});
    EXPECT_FALSE(r.shake->isRoutineRunning("DoShake"));
}

TEST(CamShake, SamplesTheCurvesByProgressScaledByIntensityAndMultiplier) {
    ShakeRig r;
    r.shake->camShakeX = sb::AnimationCurve::linear(0, 0, 1, 1);
    r.shake->multiplier = 4;
    r.shake->time = 0.25f;  // progress runs at 4 per second up to 0.25: 1/16 s in all

    r.shake->Shake(0.5f);
    r.world.runFrames(2, kDt);
    // Two frames in: progress 2 × (1/64) / 0.25, scale 0.5 × 4.
    EXPECT_NEAR(r.camera->localPosition().x, 2.0f / 16 * 2, 1e-5f);
    r.world.runFrames(1, kDt);
    EXPECT_NEAR(r.camera->localPosition().x, 3.0f / 16 * 2, 1e-5f);
    r.world.runFrames(1, kDt);
    EXPECT_EQ(r.camera->localPosition(), sb::Vec3{});
}

TEST(CamShake, RunsAlongsideAnEarlierShakeAndTheLaterOneWritesLast) {
    ShakeRig r;
    r.shake->camShakeY = sb::AnimationCurve::constant(0, 1, 1);

    r.shake->Shake(1);
    r.world.runFrames(8, kDt);
    r.shake->Shake(2);
    EXPECT_FLOAT_EQ(r.camera->localPosition().y, 2);
    // The first ends after 16 frames and resets to zero; the second, still running,
    // writes its offset over that in the same frame.
    r.world.runFrames(8, kDt);
    EXPECT_FLOAT_EQ(r.camera->localPosition().y, 2);
    r.world.runFrames(8, kDt);
    EXPECT_EQ(r.camera->localPosition(), sb::Vec3{});
}

TEST(CamShake, RandomizeFlipsEachAxisByItsOwnSign) {
    ShakeRig r;
    r.shake->camShakeX = sb::AnimationCurve::constant(0, 1, 1);
    r.shake->camShakeY = sb::AnimationCurve::constant(0, 1, 1);
    r.shake->camShakeZ = sb::AnimationCurve::constant(0, 1, 1);
    r.shake->randomize = true;
    sb::Random::seed(7);

    std::set<int> signs[3];
    bool axesDiffer = false;
    for (int i = 0; i < 40; ++i) {
        r.shake->Shake(0.5f);
        sb::Vec3 o = r.camera->localPosition();
        for (float c : {o.x, o.y, o.z}) EXPECT_FLOAT_EQ(std::fabs(c), 0.5f);
        signs[0].insert(o.x > 0 ? 1 : -1);
        signs[1].insert(o.y > 0 ? 1 : -1);
        signs[2].insert(o.z > 0 ? 1 : -1);
        axesDiffer |= (o.x > 0) != (o.y > 0) || (o.y > 0) != (o.z > 0);
        r.world.runFrames(16, kDt);
        ASSERT_EQ(r.camera->localPosition(), sb::Vec3{});
    }
    for (const auto& s : signs) EXPECT_EQ(s, (std::set<int>{-1, 1}));
    EXPECT_TRUE(axesDiffer);
}

TEST(CamShake, TurnedOffByThePlayerKeepsTheCameraStill) {
    ShakeRig r;
    r.shake->camShakeX = sb::AnimationCurve::constant(0, 1, 1);
    PlayerOptions::of(r.world).screenShake = false;
    r.shake->Shake(0.3f);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(r.camera->localPosition(), sb::Vec3::zero());
        r.world.frame(kDt);
    }
}

}  // namespace

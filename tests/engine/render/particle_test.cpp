/*
 * Steps small worlds by fixed frame times and checks how many particles live, where they are and
 * what becomes of their system. Each test sets the fields its numbers depend on before the first
 * frame, then advances the clock so that births, deaths and bursts fall between the checks. Where
 * exact counts matter the quality preset is set too, because it scales emission.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"

using namespace sb;

namespace {

ParticleSystem* effect(World& w) {
    SceneObject* o = w.create("Effect");
    return o->add<ParticleSystem>();
}

TEST(RenderParticles, BurstsFlyAlongForwardFallAndFade) {
    World w;
    Renderer::of(w).setQuality(2);
    ParticleSystem* ps = effect(w);
    ps->object().setRotation(Quat::lookRotation({1, 0, 0}));
    ps->coneAngle = 0;
    ps->startSpeedRandom = 0;
    ps->gravityModifier = 1;
    ps->startLifetime = 1;
    ps->bursts = {{0, 12}, {0.5f, 3}};
    w.frame(0.1f);
    ASSERT_EQ(ps->particleCount(), 12u);
    // The burst is born in the first frame at age 0, so three more frames make it 0.3 s old. With
    // a lifetime of 1 s that leaves an alpha of 0.7.
    w.runFrames(3, 0.1f);
    const Particle& p = ps->particles()[0];
    EXPECT_GT(p.position.x, 0.9f);
    EXPECT_LT(p.velocity.y, -2.0f) << "gravity pulls down";
    EXPECT_NEAR(ps->colorOf(p).a, 0.7f, 0.01f) << "fading to the end colour's alpha of 0";
    w.runFrames(2, 0.1f);
    EXPECT_EQ(ps->particleCount(), 15u) << "the second burst at 0.5 s";
    // This reaches 1.6 s, past the end of the second burst, which was born around 0.5 s and lives
    // for 1 s.
    w.runFrames(10, 0.1f);
    EXPECT_EQ(ps->particleCount(), 0u);
    EXPECT_FALSE(ps->isAlive());
}

TEST(RenderParticles, ABoxSpreadsBirthsOverItInTheObjectsAxes) {
    // Rain: the emitter faces down, so its box's y runs along world z.
    World w;
    Renderer::of(w).setQuality(2);
    ParticleSystem* ps = effect(w);
    ps->object().setPosition({10, 8, 0});
    ps->object().setRotation(Quat::lookRotation(Vec3::down(), Vec3::forward()));
    ps->emitBox = {20, 6, 0};
    ps->coneAngle = 0;
    ps->startSpeed = 0;
    ps->bursts = {{0, 200}};
    // With no start speed and a frame this short, the particles are still where they were born, so
    // their bounds measure the box itself: x 0 to 20, z -3 to 3, y 8.
    w.frame(0.001f);
    ASSERT_EQ(ps->particleCount(), 200u);
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const Particle& p : ps->particles()) {
        lo = {std::min(lo.x, p.position.x), std::min(lo.y, p.position.y), std::min(lo.z, p.position.z)};
        hi = {std::max(hi.x, p.position.x), std::max(hi.y, p.position.y), std::max(hi.z, p.position.z)};
    }
    EXPECT_LT(lo.x, 1) << "x reaches 0";
    EXPECT_GT(hi.x, 19) << "x reaches 20";
    EXPECT_LT(std::max(std::abs(lo.z), std::abs(hi.z)), 3.01f);
    EXPECT_GT(hi.z - lo.z, 5) << "the box's y, along world z";
    EXPECT_NEAR(lo.y, 8, 1e-4f) << "the box is flat along the falling direction";
    EXPECT_NEAR(hi.y, 8, 1e-4f);
}

TEST(RenderParticles, EmissionRateQualityAndMaxParticles) {
    struct Case { int preset; float rate; int maxParticles; size_t expected; };
    // One second at rate 20 gives 20 births, and preset 0 halves that to 10. Rate 100 would give
    // 100 but stops at the cap of 30.
    for (Case c : {Case{2, 20, 200, 20}, Case{0, 20, 200, 10}, Case{2, 100, 30, 30}}) {
        World w;
        Renderer::of(w).setQuality(c.preset);
        ParticleSystem* ps = effect(w);
        ps->bursts.clear();
        ps->emissionRate = c.rate;
        ps->duration = 5;
        // Longer than the 1 s run, so no particle dies and the count equals the births.
        ps->startLifetime = 10;
        ps->maxParticles = c.maxParticles;
        w.runFrames(100, 0.01f);
        EXPECT_NEAR(double(ps->particleCount()), double(c.expected), 1.0) << "preset " << c.preset << " rate " << c.rate;
    }
}

TEST(RenderParticles, StopPlayAndRemovalWhenDone) {
    World w;
    ParticleSystem* looping = effect(w);
    looping->looping = true;
    looping->bursts = {{0, 4}};
    looping->duration = 0.5f;
    // 1.2 s is more than two durations of 0.5 s, so only looping keeps it playing.
    w.runFrames(12, 0.1f);
    EXPECT_TRUE(looping->isPlaying());
    looping->stop(true);
    EXPECT_EQ(looping->particleCount(), 0u);
    w.runFrames(10, 0.1f);
    EXPECT_EQ(looping->particleCount(), 0u) << "stopped systems emit nothing";
    looping->play();
    w.frame(0.1f);
    EXPECT_GT(looping->particleCount(), 0u);

    ParticleSystem* once = effect(w);
    once->stopAction = StopAction::Destroy;
    // Taken while the object exists; once it has removed itself the raw pointer must not be used,
    // and the ref tells that it is gone.
    ObjectRef ref = once->object().ref();
    w.runFrames(5, 0.1f);
    EXPECT_TRUE(ref) << "alive while its particles are";
    w.runFrames(10, 0.1f);
    EXPECT_FALSE(ref) << "removed itself when done";

    ParticleSystem* quiet = effect(w);
    quiet->playOnAwake = false;
    quiet->stopAction = StopAction::Disable;
    w.runFrames(3, 0.1f);
    EXPECT_TRUE(quiet->object().activeSelf()) << "waiting to be played is not done";
    quiet->emit(2);
    quiet->play();
    w.runFrames(12, 0.1f);
    // Disable switches the object off but keeps it, so the pointer can still be read here.
    EXPECT_FALSE(quiet->object().activeSelf());
}

}  // namespace

// Bodies step at 50 Hz, frames run at 60 Hz: what the renderer draws must move evenly
// while logic keeps the poses of the steps.
#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "physics_fixture.h"

using namespace sb;

namespace {

constexpr float kFrame = 1.0f / 60;

// Sets its body's velocity and spin every fixed step.
struct Driver : Component {
    Vec3 velocity, spin;
    template <class Visit> void fields(Visit&) {}
    void fixedUpdate() override {
        get<PhysicsBody>()->setVelocity(velocity);
        get<PhysicsBody>()->setAngularVelocity(spin);
    }
};
[[maybe_unused]] static const auto driverType = registerComponent<Driver>("TestInterpolationDriver");

// A floating unit with a foot: a drawn part one unit ahead of its origin.
class BodyInterpolation : public test::PhysicsWorld {
public:
    void SetUp() override {
        PhysicsWorld::SetUp();
        world.create("Camera")->add<Camera>()->object().setPosition({0, 0, -20});
        unitObject = unit("Unit", {0, 5, 0}, "Player", false);
        driver = unitObject->add<Driver>();
        foot = world.create("Foot", unitObject);
        foot->setLocalPosition({0, 0, 1});
        foot->add<MeshRenderer>();
    }

    // Where the renderer puts the foot this frame.
    Vec3 drawnFoot() {
        RenderFrame f = Renderer::of(world).buildFrame();
        EXPECT_EQ(f.opaque.size(), 1u);
        return f.opaque.empty() ? Vec3() : f.opaque[0].model.transformPoint({});
    }

    SceneObject* unitObject = nullptr;
    Driver* driver = nullptr;
    SceneObject* foot = nullptr;
};

struct MotionCase {
    const char* name;
    Vec3 velocity;  // units / s
    Vec3 spin;      // radians / s
};
void PrintTo(const MotionCase& c, std::ostream* os) { *os << c.name; }

class BodyInterpolationMotion : public BodyInterpolation, public ::testing::WithParamInterface<MotionCase> {};

// Without interpolation the foot stands still on one frame in six and jumps on others.
TEST_P(BodyInterpolationMotion, DrawnPartsAdvanceEvenlyWhileLogicKeepsTheStepPoses) {
    driver->velocity = GetParam().velocity;
    driver->spin = GetParam().spin;
    unitObject->get<PhysicsBody>()->angularDrag = 0;
    unitObject->get<PhysicsBody>()->setFreezeRotation(false, false, false);
    world.runFrames(12, kFrame);
    Vec3 before = drawnFoot(), lastDelta;
    for (int i = 0; i < 60; ++i) {
        double fixedBefore = world.time().fixedTime;
        Vec3 logicalBefore = unitObject->position();
        world.frame(kFrame);
        Vec3 now = drawnFoot(), delta = now - before;
        // The same move each frame; turning bends it by ω² r dt² (0.0011 here).
        if (i > 0) {
            EXPECT_LT((delta - lastDelta).length(), 2e-3f) << "frame " << i;
        }
        lastDelta = delta;
        before = now;
        // Logic moves only with a step and sits where the step put it.
        if (world.time().fixedTime == fixedBefore) {
            EXPECT_EQ(unitObject->position(), logicalBefore) << "frame " << i;
        }
        EXPECT_NEAR(unitObject->position().x, GetParam().velocity.x * float(world.time().fixedTime), 1e-3f);
    }
    EXPECT_GT(lastDelta.length(), 0.01f) << "the foot moved";
}

INSTANTIATE_TEST_SUITE_P(
    Motions, BodyInterpolationMotion,
    ::testing::Values(MotionCase{"walking", {1.95f, 0, 0}, {}}, MotionCase{"turning", {}, {0, 2, 0}},
                      MotionCase{"both", {1.95f, 0, 0.5f}, {0, 2, 0}}));

TEST_F(BodyInterpolation, TeleportsAndReenabledBodiesAreDrawnWhereTheyLand) {
    driver->velocity = {1.95f, 0, 0};
    world.runFrames(13, kFrame);
    const float oneStep = 1.95f * kStep + 1e-4f;
    // Moved by code between frames, as a respawn does: never drawn on the way there.
    unitObject->setPosition({-30, 5, 0});
    for (int i = 0; i < 8; ++i) {
        world.frame(kFrame);
        EXPECT_LT((drawnFoot() - foot->position()).length(), oneStep) << "frame " << i;
        EXPECT_LT(drawnFoot().x, -29) << "frame " << i;
    }
    // Off while it is moved, then on again, in a pause (no step catches up) and after it.
    unitObject->setActive(false);
    unitObject->setPosition({30, 5, 0});
    world.frame(kFrame);
    world.time().timeScale = 0;
    unitObject->setActive(true);
    for (int i = 0; i < 16; ++i) {
        if (i == 4) world.time().timeScale = 1;
        world.frame(kFrame);
        EXPECT_LT((drawnFoot() - foot->position()).length(), oneStep) << "frame " << i;
        EXPECT_GT(drawnFoot().x, 29) << "frame " << i;
    }
}

TEST_F(BodyInterpolation, OptedOutAndKinematicBodiesAreDrawnWhereTheyAre) {
    driver->velocity = {1.95f, 0, 0};
    auto* body = unitObject->get<PhysicsBody>();
    body->interpolate = false;
    for (int i = 0; i < 10; ++i) {
        world.frame(kFrame);
        EXPECT_EQ(drawnFoot(), foot->position()) << "frame " << i;
    }
    body->interpolate = true;
    world.runFrames(3, kFrame);
    EXPECT_NE(drawnFoot(), foot->position()) << "drawn between steps again";
    body->isKinematic = true;
    for (int i = 0; i < 10; ++i) {
        unitObject->translate({0.03f, 0, 0});
        world.frame(kFrame);
        EXPECT_EQ(drawnFoot(), foot->position()) << "frame " << i;
    }
}

}  // namespace

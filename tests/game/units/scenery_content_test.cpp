/*
 * Runs shipped scenery templates in a bare world and judges them by what they do over time. Both
 * tests instantiate through place, let the world run, then measure car movement or particle
 * positions. Each also captures the log and demands that no error was written, so a template that
 * moves correctly but complains still fails.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/object_template.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "game/units/vehicles_control.h"

// The shipped scenery, run: traffic drives and rain falls where the camera looks.
namespace {

// Returns null when the template can't be loaded, which callers must assert on before going
// further.
sb::SceneObject* place(sb::World& world, const char* path, sb::Vec3 at = {}) {
    auto t = sb::Resources::load<sb::ObjectTemplate>(path);
    if (!t) return nullptr;
    return sb::instantiate(world, *t, at, sb::Quat::identity());
}

TEST(SceneryContent, TrafficDrivesAlongTheStreetAtTownSpeedsFacingAhead) {
    sb::LogCapture log;
    sb::World world;
    ASSERT_NE(place(world, "Levels/Props/Traffic", {0, 0, -9}), nullptr);
    world.runFrames(2);
    auto vehicles = world.findAllActive<VehiclesControl>();
    ASSERT_GE(vehicles.size(), 3u);
    std::vector<sb::Vec3> before;
    for (VehiclesControl* v : vehicles) before.push_back(v->object().position());
    constexpr float kSeconds = 0.5f;
    world.runSeconds(kSeconds);
    int driving = 0;
    // Speed is distance over the half second: a car that moved 5 units did 10 units/s. Standing
    // cars are skipped, so the count after the loop is needed to keep the test from passing with
    // no traffic moving.
    for (size_t i = 0; i < vehicles.size(); ++i) {
        const sb::SceneObject& car = vehicles[i]->object();
        const sb::Vec3 moved = car.position() - before[i];
        if (moved.length() < 0.01f) continue;  // waiting out of sight for its next pass
        ++driving;
        SCOPED_TRACE(car.name());
        const float speed = moved.length() / kSeconds;
        EXPECT_GT(speed, 6) << "units (metres) per second";
        EXPECT_LT(speed, 16);
        // The x part equals the whole length when there is no sideways or vertical movement;
        // either direction along x will do.
        EXPECT_NEAR(std::fabs(moved.x), moved.length(), 1e-3f) << "along the street";
        EXPECT_GT(sb::Vec3::dot(car.forward(), moved.normalized()), 0.99f) << "nose first";
        EXPECT_NEAR(car.position().y, 0, 1e-3f) << "on the road";
    }
    EXPECT_GE(driving, 2);
    EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

TEST(SceneryContent, RainFallsAroundTheCameraAnywhereAlongALevel) {
    // The rain is placed at the origin each time, so at -200 it passes only if the drops appear
    // near the camera and not near their own object.
    for (float cameraX : {12.0f, -100.0f, -200.0f}) {
        SCOPED_TRACE(cameraX);
        sb::LogCapture log;
        sb::World world;
        sb::Renderer::of(world).setQuality(2);
        sb::SceneObject* camera = nullptr;
        {
            sb::World::BuildScope build(world);
            camera = world.create("Camera");
            camera->setTag("MainCamera");
            camera->setPosition({cameraX, 2, 10});
            camera->add<sb::Camera>();
        }
        ASSERT_NE(place(world, "Environments/Rain"), nullptr);
        world.runSeconds(1);
        sb::ParticleSystem* rain = world.find("Rain/Rain") ? world.find("Rain/Rain")->get<sb::ParticleSystem>() : nullptr;
        ASSERT_NE(rain, nullptr);
        ASSERT_GT(rain->particleCount(), 100u);
        int inView = 0;
        // Counts drops in a box 28 wide around the camera's x, 10 high and 11 deep. More than half
        // must lie inside; the rest may be elsewhere, but all must fall faster than 10 units/s.
        for (const sb::Particle& p : rain->particles()) {
            EXPECT_LT(p.velocity.y, -10) << "falling";
            inView += std::fabs(p.position.x - cameraX) < 14 && p.position.y > 0 && p.position.y < 10 && p.position.z > -6 &&
                      p.position.z < 5;
        }
        EXPECT_GT(inView, int(rain->particleCount()) / 2);
        EXPECT_EQ(log.errors(), std::vector<std::string>{});
    }
}

}  // namespace

#include <benchmark/benchmark.h>

#include "engine/anim/animator.h"
#include "engine/core/layers.h"
#include "engine/core/object_template.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_body.h"
#include "game/frame/input_manager.h"
#include "game/units/player_movement.h"
#include "game/units/unit_animator.h"
#include "game/units/unit_state.h"

namespace {

// One frame with one fixed step of a walking player (ground test, wall test, turning)
// and a physics step, in a level with a number of static scenery boxes.
void BM_PlayerMovementStep(benchmark::State& state) {
    const int scenery = int(state.range(0));
    sb::World world;
    world.time().fixedDeltaTime = 0.02f;
    sb::SceneObject* floor = world.create("Floor");
    floor->setLayer("Environment");
    floor->setPosition({0, -0.5f, 0});
    floor->add<sb::BoxCollider>()->size = {400, 1, 10};
    for (int i = 0; i < scenery; ++i) {
        sb::SceneObject* box = world.create("Crate");
        box->setLayer("Environment");
        box->setPosition({float(i % 64) * 6 - 190, 0.5f, i % 2 ? 3.5f : -3.5f});
        box->add<sb::BoxCollider>();
    }
    sb::SceneObject* player;
    {
        sb::World::BuildScope build(world);
        player = world.create("Player");
        player->setLayer("Player");
        player->add<UnitState>();
        auto* pm = player->add<PlayerMovement>();
        pm->CollisionLayer = sb::Layers::mask({"Environment"});
        player->add<sb::PhysicsBody>()->setFreezeRotation(true, true, true);
        player->add<sb::CapsuleCollider>()->center = {0, 1, 0};
        world.create("Model", player)->add<UnitAnimator>();
    }
    world.runFrames(5, 0.02f);
    long frame = 0;
    for (auto _ : state) {
        // Back and forth, so every stretch has a turn in it.
        if (frame % 100 == 0) InputManager::onDirectionInputEvent(world).raise({(frame / 100) % 2 ? -1.0f : 1.0f, 0}, false);
        world.frame(0.02f);
        ++frame;
    }
    InputManager::onDirectionInputEvent(world).raise({0, 0}, false);
}
BENCHMARK(BM_PlayerMovementStep)->Arg(0)->Arg(64)->Arg(512);

}  // namespace

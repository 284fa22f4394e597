/*
 * Checks that a unit drops an item when its health runs out: where it appears, when it is thrown
 * and how often. makeUnit puts health and spawner on one object, and the items are templates built
 * by propTemplate, with or without a body. Tests run a frame, take the health away and look for
 * the item by name among the world's roots.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_body.h"
#include "game/units/health_system.h"
#include "game/units/prop_templates.h"
#include "game/units/spawn_item_on_destroy.h"

namespace {

constexpr float kStep = 0.02f;

struct SpawnItemOnDestroyTest : testing::Test {
    sb::World world;
    HealthSystem* health = nullptr;
    SpawnItemOnDestroy* spawner = nullptr;

    SpawnItemOnDestroyTest() { world.time().fixedDeltaTime = kStep; }
    // Points health and spawner at the newest unit, so after a second call the earlier unit is out
    // of reach. A null item leaves itemToSpawn unset.
    void makeUnit(const std::shared_ptr<sb::ObjectTemplate>& item) {
        sb::World::BuildScope build(world);
        sb::SceneObject* o = world.create("Unit");
        o->setPosition({2, 0, -1});
        health = o->add<HealthSystem>();
        spawner = o->add<SpawnItemOnDestroy>();
        if (item) spawner->itemToSpawn = sb::TemplateRef(item);
    }
    sb::SceneObject* rootNamed(const std::string& name) const {
        for (sb::SceneObject* r : world.roots())
            if (r->name() == name) return r;
        return nullptr;
    }
};

TEST_F(SpawnItemOnDestroyTest, AtDeathTheItemAppearsAboveAndIsThrownUpAtTheNextFixedStep) {
    makeUnit(sbtest::propTemplate("Coin", true));
    world.frame(kStep);
    health->SubstractHealth(100);
    sb::SceneObject* item = rootNamed("Coin");
    ASSERT_NE(item, nullptr);
    // The item appears 1.5 above the unit at (2, 0, -1), within the health call itself. Its speed
    // is still zero then; the throw of 5 upward comes with the next step, and stays exact because
    // the template's body has no gravity.
    EXPECT_EQ(item->position(), (sb::Vec3{2, 1.5f, -1}));
    auto* body = item->get<sb::PhysicsBody>();
    EXPECT_EQ(body->velocity(), sb::Vec3::zero());
    world.frame(kStep);
    EXPECT_EQ(body->velocity(), (sb::Vec3{0, 5, 0}));
}

// "Death" comes again with every blow on a unit already at 0.
TEST_F(SpawnItemOnDestroyTest, DropsItsItemOnceHoweverOftenDeathComes) {
    makeUnit(sbtest::propTemplate("Coin", true));
    world.frame(kStep);
    health->SubstractHealth(100);
    world.frame(kStep);
    health->SubstractHealth(5);
    health->SubstractHealth(5);
    world.frame(kStep);
    int coins = 0;
    for (sb::SceneObject* r : world.roots()) coins += r->name() == "Coin";
    EXPECT_EQ(coins, 1);
}

TEST_F(SpawnItemOnDestroyTest, AnItemWithoutABodyStaysWhereItWasMadeAndNoItemMeansNothing) {
    makeUnit(sbtest::propTemplate("Note"));
    world.frame(kStep);
    health->SubstractHealth(100);
    world.runFrames(5, kStep);
    ASSERT_NE(rootNamed("Note"), nullptr);
    EXPECT_EQ(rootNamed("Note")->position(), (sb::Vec3{2, 1.5f, -1}));

    const size_t roots = world.roots().size();
    makeUnit(nullptr);
    world.frame(kStep);
    health->SubstractHealth(100);
    world.frame(kStep);
    // The new unit accounts for the one extra root; a spawned item would make it two.
    EXPECT_EQ(world.roots().size(), roots + 1);
}

}  // namespace

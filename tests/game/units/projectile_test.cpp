/*
 * Throws the shipped knife through a row of boxes and checks who is hurt, how fast it flies and
 * when it goes. Boxes from addStanding log the damage they receive; throwKnife instantiates the
 * template and sets its fields; the world then runs in 0.02 s steps while the tests compare logs
 * and positions. The knife is held by an ObjectRef, which turns false once the object is gone, so
 * its removal can be tested without touching a dead pointer.
 */
#include "game/units/projectile.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/object_template.h"
#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_body.h"

namespace {

constexpr float kStep = 0.02f;

// Keeps the amounts in order of arrival, so comparing with {7} proves one hit of 7, neither missed
// nor repeated.
struct Struck : sb::Component, IDamagable {
    std::vector<int> damage;
    template <class Visit> void fields(Visit&) {}
    void Hit(const DamageObject& d) override { damage.push_back(d.damage); }
};

struct ProjectileTest : testing::Test {
    sb::World world;

    // The fixed step equals the frame time passed by the tests, so one frame moves physics by one
    // step.
    ProjectileTest() { world.time().fixedDeltaTime = kStep; }

    // A box standing in the flight line, damageable whatever its tag.
    Struck* addStanding(const char* name, const char* tag, const char* layer, float x) {
        sb::World::BuildScope build(world);
        sb::SceneObject* o = world.create(name);
        o->setTag(tag);
        o->setLayer(layer);
        o->setPosition({x, 1, 0});
        o->add<sb::BoxCollider>()->size = {0.5f, 2, 0.5f};
        return o->add<Struck>();
    }
    // The shipped thrown knife, made as the spawner does: its fields set before it starts.
    sb::ObjectRef throwKnife(float x, DIRECTION dir, bool destroyOnHit) {
        auto knife = sb::Resources::load<sb::ObjectTemplate>("Weapons/ThrownKnife");
        EXPECT_NE(knife, nullptr);
        sb::SceneObject* o = sb::instantiate(world, *knife, {x, 1.2f, 0}, sb::Quat::identity());
        auto* p = o->get<Projectile>();
        p->direction = dir;
        p->destroyOnHit = destroyOnHit;
        p->SetDamage(DamageObject(7, nullptr));
        return o;
    }
};

// DIRECTION::Right means toward -x here, and the boxes stand in that order along the path. The
// first three must be passed unharmed, so a knife stopped by the wall would leave the enemy's log
// empty.
TEST_F(ProjectileTest, FliesStraightThroughThePlayerAndPropsAndHitsOnlyEnemies) {
    Struck* player = addStanding("Player", "Player", "Player", -1.5f);
    Struck* crate = addStanding("Crate", "Untagged", "DestroyableObject", -3);
    Struck* wall = addStanding("Wall", "Untagged", "Environment", -4.5f);
    Struck* enemy = addStanding("Enemy", "Enemy", "Enemy", -6);
    Struck* behind = addStanding("Enemy2", "Enemy", "Enemy", -7.5f);
    sb::ObjectRef knife = throwKnife(0, DIRECTION::Right, true);

    world.runFrames(3, kStep);
    ASSERT_TRUE(knife);
    const float x0 = knife->position().x;
    EXPECT_LT(x0, 0);
    EXPECT_NEAR(knife->position().y, 1.2f, 1e-3f) << "no gravity, no drop";
    EXPECT_NEAR(sb::Quat::angle(knife->rotation(), sb::Quat::euler(0, 180, 0)), 0, 0.5f) << "turned to fly toward -x";
    // Ten steps of 0.02 s at 14 units/s cover 2.8 units, measured from x0 so that the start-up
    // frames don't count.
    world.runFrames(10, kStep);
    ASSERT_TRUE(knife);
    EXPECT_NEAR(knife->position().x - x0, -14 * 10 * kStep, 0.05f) << "14 units/s";

    world.runSeconds(1, kStep);
    EXPECT_TRUE(player->damage.empty());
    EXPECT_TRUE(crate->damage.empty());
    EXPECT_TRUE(wall->damage.empty());
    EXPECT_EQ(enemy->damage, std::vector<int>{7});
    EXPECT_TRUE(behind->damage.empty()) << "gone after its first hit";
    EXPECT_FALSE(knife);
}

TEST_F(ProjectileTest, WithoutDestroyOnHitItGoesOnThroughEveryEnemyTowardPlusX) {
    Struck* a = addStanding("EnemyA", "Enemy", "Enemy", 2);
    Struck* b = addStanding("EnemyB", "Enemy", "Enemy", 4);
    sb::ObjectRef knife = throwKnife(0, DIRECTION::Left, false);
    // 0.6 s at 14 units/s is about 8.4 units, past both enemies; the lifetime must end between
    // here and 1.8 s.
    world.runSeconds(0.6f, kStep);
    EXPECT_EQ(a->damage, std::vector<int>{7});
    EXPECT_EQ(b->damage, std::vector<int>{7});
    ASSERT_TRUE(knife);
    EXPECT_GT(knife->position().x, 5);
    EXPECT_NEAR(sb::Quat::angle(knife->rotation(), sb::Quat::identity()), 0, 0.5f);
    world.runSeconds(1.2f, kStep);
    EXPECT_FALSE(knife) << "its TimeToLive removes it";
}

}  // namespace

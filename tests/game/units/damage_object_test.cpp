/*
 * Sends a blow from one object to another the way the game's units do: the target is looked up by
 * the IDamagable interface and handed a DamageObject. A small test component records what arrives.
 */
#include <gtest/gtest.h>

#include "engine/core/component_registry.h"
#include "engine/core/world.h"
#include "game/units/damage_object.h"

namespace {

// A target that remembers what reached it.
struct Target : sb::Component, IDamagable {
    int hits = 0;
    int lastDamage = 0;
    sb::ObjectRef lastInflictor;
    // Empty because the target has no fields to offer to a visitor.
    template <class Visit> void fields(Visit&) {}
    void Hit(const DamageObject& d) override {
        ++hits;
        lastDamage = d.damage;
        lastInflictor = d.inflictor;
    }
};
[[maybe_unused]] const auto targetType = sb::registerComponent<Target>("DamageTestTarget");

TEST(DamageObject, ReachesTheTargetFoundByKindWithItsInflictor) {
    sb::World world;
    sb::SceneObject* attacker = world.create("Player");
    sb::SceneObject* enemy = world.create("Enemy");
    enemy->add<Target>();

    DamageObject punch(3, attacker);
    EXPECT_EQ(punch.duration, 1.0f);
    EXPECT_EQ(punch.comboResetTime, 0.5f);
    EXPECT_EQ(punch.animationSpeed, 1.0f);
    EXPECT_TRUE(punch.hitSFX.empty() && punch.animTrigger.empty());

    // The lookup asks for the interface, not for Target, so the attacker need not know which
    // component takes the hit.
    IDamagable* d = enemy->get<IDamagable>();
    ASSERT_NE(d, nullptr);
    d->Hit(punch);
    EXPECT_EQ(enemy->get<Target>()->hits, 1);
    EXPECT_EQ(enemy->get<Target>()->lastDamage, 3);
    EXPECT_EQ(enemy->get<Target>()->lastInflictor.get(), attacker);
    // An object without a damagable component gives null.
    EXPECT_EQ(attacker->get<IDamagable>(), nullptr);
}

}  // namespace

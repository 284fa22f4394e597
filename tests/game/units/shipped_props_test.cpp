// The shipped crate, barrel and dummy against a player's real punch.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/object_template.h"
#include "engine/core/resources.h"
#include "game/units/player_combat_fixture.h"
#include "game/units/training_dummy.h"

namespace {

struct ShippedPropsTest : sbtest::PlayerCombatFixture {
    // Facing +x, the first punch pushing targets that read it.
    void ready() {
        makePlayer(100, [](PlayerCombat& p) { p.PunchCombo[0].knockBackForce = 3; });
        face(DIRECTION::Left);
        steps(1);
    }
    sb::SceneObject* place(const char* path, float x) {
        auto t = sb::Resources::load<sb::ObjectTemplate>(path);
        EXPECT_NE(t, nullptr) << path;
        if (!t) return nullptr;
        return sb::instantiate(world, *t, {x, 0, 0}, sb::Quat::identity());
    }
    int rootsNamed(const std::string& name) const {
        int n = 0;
        for (sb::SceneObject* r : world.roots()) n += r->name() == name && !r->isDestroyed();
        return n;
    }
    void punch() {
        press("Punch");
        pc->CheckForHit();
    }
};

struct BreakableCase { const char* path; const char* broken; };
void PrintTo(const BreakableCase& c, std::ostream* os) { *os << c.path; }

class ShippedBreakable : public ShippedPropsTest, public testing::WithParamInterface<BreakableCase> {};

TEST_P(ShippedBreakable, APunchSmashesItIntoItsBrokenVersion) {
    ready();
    sb::ObjectRef prop = place(GetParam().path, player->position().x + 1.0f);
    steps(1);
    punch();
    steps(1);
    EXPECT_FALSE(prop);
    EXPECT_EQ(rootsNamed(GetParam().broken), 1);
}

INSTANTIATE_TEST_SUITE_P(CrateAndBarrel, ShippedBreakable,
                         testing::Values(BreakableCase{"Levels/Props/Crate", "CrateBroken"},
                                         BreakableCase{"Levels/Props/Barrel", "BarrelBroken"}));

TEST_F(ShippedPropsTest, APunchWobblesTheDummyAndPushesItAway) {
    ready();
    sb::SceneObject* dummy = place("Levels/Props/TrainingDummy", player->position().x + 1.0f);
    steps(5);
    const float x0 = dummy->position().x;
    punch();
    steps(3);
    EXPECT_EQ(dummy->get<sb::Animator>()->currentStateName(), "Hit");
    EXPECT_GT(dummy->position().x, x0 + 0.02f);
    seconds(2);
    EXPECT_EQ(dummy->get<sb::Animator>()->currentStateName(), "Idle");
    // Its base slows it: it comes to rest within a short way.
    EXPECT_LT(dummy->position().x, x0 + 1.0f);
}

}  // namespace

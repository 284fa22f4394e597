// The shipped crate, barrel and dummy against a player's real punch.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/object_template.h"
#include "engine/core/resources.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_body.h"
#include "engine/render/particle_system.h"
#include "game/units/player_combat_fixture.h"
#include "game/units/simple_blob_shadow.h"
#include "game/units/training_dummy.h"

namespace {

// The first punch of the shipped fighter: its hit box is at chest height.
DamageObject shippedJab() {
    // Reads the punch from the loaded template without instantiating the fighter. It returns a
    // value, so it can't use ASSERT; ADD_FAILURE marks the test failed and an empty DamageObject
    // lets it run on.
    auto t = sb::Resources::load<sb::ObjectTemplate>("Characters/Player1");
    if (t)
        for (const sb::ProtoComponent& c : t->root().components)
            if (auto* pc = dynamic_cast<const PlayerCombat*>(c.instance.get()); pc && !pc->PunchCombo.empty())
                return pc->PunchCombo[0];
    ADD_FAILURE() << "no punch in Characters/Player1";
    return {};
}

struct ShippedPropsTest : sbtest::PlayerCombatFixture {
    // Facing +x, throwing the shipped fighter's jab.
    void ready() {
        // Swaps the fixture's first punch for the shipped one, so reach, height and knockback come
        // from content; the other combo entries stay as the fixture made them.
        makePlayer(100, [](PlayerCombat& p) { p.PunchCombo[0] = shippedJab(); });
        face(DIRECTION::Left);
        steps(1);
    }
    sb::SceneObject* place(const char* path, float x) {
        auto t = sb::Resources::load<sb::ObjectTemplate>(path);
        EXPECT_NE(t, nullptr) << path;
        if (!t) return nullptr;
        return sb::instantiate(world, *t, {x, 0, 0}, sb::Quat::identity());
    }
    // Leaves out roots already marked destroyed, which may still be in the list, so the result
    // counts living objects.
    int rootsNamed(const std::string& name) const {
        int n = 0;
        for (sb::SceneObject* r : world.roots()) n += r->name() == name && !r->isDestroyed();
        return n;
    }
    // Calls the hit check directly after the button press, with no step between, so the blow lands
    // at a known moment and doesn't depend on the timing of the animation.
    void punch() {
        press("Punch");
        pc->CheckForHit();
    }
};

struct BreakableCase { const char* path; const char* broken; };
// GoogleTest finds this overload by the parameter's type and prints the path in failure messages,
// in place of the raw bytes of the struct.
void PrintTo(const BreakableCase& c, std::ostream* os) { *os << c.path; }

// The fixture already brings in testing::Test, so the parameter is added through
// WithParamInterface; TestWithParam would bring in a second Test base.
class ShippedBreakable : public ShippedPropsTest, public testing::WithParamInterface<BreakableCase> {};

// The prop stands 1 unit ahead of the player, on the +x side it faces. After the blow and one step
// the reference must be false and exactly one broken version must be among the roots, so a doubled
// spawn fails as well.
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
    // Lets the dummy settle before its position is noted, so that the later comparison measures
    // the push of the punch.
    steps(5);
    const float x0 = dummy->position().x;
    punch();
    // The particles are checked before any further step, so the hit itself must start them; the
    // animator gets three steps to reach its Hit state.
    const auto& puffs = dummy->get<TrainingDummy>()->Particles;
    ASSERT_EQ(puffs.size(), 1u);
    ASSERT_TRUE(puffs[0]);
    EXPECT_TRUE(puffs[0]->isPlaying());
    steps(3);
    EXPECT_EQ(dummy->get<sb::Animator>()->currentStateName(), "Hit");
    EXPECT_GT(dummy->position().x, x0 + 0.02f);
    seconds(2);
    EXPECT_EQ(dummy->get<sb::Animator>()->currentStateName(), "Idle");
    // Its base slows it: it comes to rest within a short way.
    EXPECT_LT(dummy->position().x, x0 + 1.0f);
}

// Player2 and Player3 are Player1 with overrides, so they must keep its shadow too.
TEST(ShippedCharacters, EveryCharacterCastsABlobShadowFromItsHipsOntoTheEnvironment) {
    for (const char* path : {"Characters/Player1", "Characters/Player2", "Characters/Player3",
                             "Characters/Enemies/Brawler", "Characters/Enemies/Kicker", "Characters/Enemies/Heavy"}) {
        SCOPED_TRACE(path);
        auto t = sb::Resources::load<sb::ObjectTemplate>(path);
        ASSERT_NE(t, nullptr);
        sb::ProtoNode& root = *t->root_;
        sb::ProtoNode* shadowNode = root.find("BlobShadow");
        ASSERT_NE(shadowNode, nullptr);
        const SimpleBlobShadow* shadow = nullptr;
        // Searches the template's own nodes, with no world needed. The cast picks the shadow
        // component out of whatever else the node carries.
        for (const sb::ProtoComponent& c : shadowNode->components)
            if (auto* s = dynamic_cast<const SimpleBlobShadow*>(c.instance.get())) shadow = s;
        ASSERT_NE(shadow, nullptr);
        const sb::Object* hips = root.find("Model/Hips");
        ASSERT_NE(hips, nullptr);
        // Compares identity, not name: a character whose shadow still pointed at the hips of
        // another template would fail here.
        EXPECT_EQ(shadow->FollowBone.object(), hips);
        EXPECT_EQ(shadow->GroundLayerMask.bits, sb::Layers::mask({"Environment"}));
    }
}

}  // namespace

namespace {

// Something walking the whole length of a level on the tiling road always has floor
// under it, 20 units ahead and 10 behind (once past its start), though the road is only
// 80 units long.
TEST(ShippedTilingRoad, KeepsFloorUnderAndAheadOfAWalkerAllTheWayAlong) {
    // The walker moves toward -x at 8 units/s, 0.16 units a frame, so reaching -200 takes about
    // 1250 frames. That is more than twice the road's length, so pieces must be moved ahead again
    // and again for the floor to last.
    sb::World world;
    world.time().fixedDeltaTime = 0.02f;
    auto road = sb::Resources::load<sb::ObjectTemplate>("Levels/Props/TilingRoad");
    ASSERT_NE(road, nullptr);
    sb::instantiate(world, *road);
    sb::SceneObject* walker = world.create("Walker");
    walker->setPosition({0, 1, 0});
    walker->add<sb::CapsuleCollider>();
    auto* body = walker->add<sb::PhysicsBody>();
    body->useGravity = false;
    const sb::LayerMask floor = sb::Layers::mask({"Environment"});
    // Casts from y 0.5 down to -0.5, so a floor well above or below street level counts as
    // missing. The mask limits the ray to Environment.
    auto floorAt = [&](float x) {
        return bool(sb::Physics::of(world).raycast({x, 0.5f, 0}, sb::Vec3::down(), 1, floor));
    };
    while (walker->position().x > -200) {
        // Set anew each frame to hold the speed, so that contact with the road can't slow the
        // walker and leave the loop running.
        body->setVelocity({-8, 0, 0});
        world.frame(0.02f);
        const float x = walker->position().x;
        ASSERT_TRUE(floorAt(x)) << "at x " << x;
        ASSERT_TRUE(floorAt(x - 20)) << "20 ahead of x " << x;
        // Until the walker has gone 10 units, the point behind it lies before its start, where no
        // floor is promised.
        if (x < -10) { ASSERT_TRUE(floorAt(x + 10)) << "10 behind x " << x; }
    }
}

}  // namespace

/*
 * Checks what the physics world answers when asked directly: rays, box, sphere and capsule
 * overlaps, and collider bounds. A test places floors, units and boxes through the fixture,
 * queries them, and compares object names or hit data with values worked out by hand. The overlap
 * suite runs one scene through several query kinds by way of a parameter holding a callable. Many
 * checks deliberately run no simulation step between a change and the query, because answers must
 * already reflect moves, layer changes, disabling and destruction.
 */
#include <limits>

#include "physics_fixture.h"

using namespace sb;
using test::PhysicsWorld;

namespace {

using PhysicsQueries = PhysicsWorld;

TEST_F(PhysicsQueries, RayDownHitsTheFloorWithAnUpwardNormal) {
    floor();
    unit("Player", {2, 0, 1});
    // The ray starts 1 above the floor's surface at y = 0, so a length of 1.1 reaches it and the
    // 0.9 used further down stops short. The mask leaves only the floor's layer, so the player
    // standing on the same spot plays no part.
    auto hit = physics().raycast({2, 1, 1}, Vec3::down(), 1.1f, Layers::mask({"Environment"}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->object().name(), "Floor");
    EXPECT_NEAR(hit->distance, 1, 2e-4f);
    EXPECT_NEAR(hit->point.y, 0, 2e-4f);
    EXPECT_NEAR(hit->point.x, 2, 1e-5f);
    EXPECT_NEAR(hit->normal.y, 1, 1e-4f);

    EXPECT_FALSE(physics().raycast({2, 1, 1}, Vec3::down(), 0.9f, Layers::mask({"Environment"})));
    // An unlimited length must be accepted as it is, without upsetting the arithmetic of the hit.
    EXPECT_TRUE(physics().raycast({2, 1, 1}, Vec3::down(), std::numeric_limits<float>::infinity()));
    EXPECT_FALSE(physics().raycast({2, 1, 1}, Vec3::down(), 2, Layers::mask({"Enemy"})));
    // The ray starts inside the player's capsule: the capsule is not hit, the floor is.
    auto through = physics().raycast({2, 1, 1}, Vec3::down(), 2);
    ASSERT_TRUE(through);
    EXPECT_EQ(through->collider->object().name(), "Floor");
}

TEST_F(PhysicsQueries, RayFindsTheNearestAndSkipsExcludedTriggers) {
    // The farthest box is created first, so returning hits in creation order would give the wrong
    // answer. With full sizes of 1, the near faces lie at x = 4.5, 2.5 and 1.
    box("Far", {5, 0, 0}, {1, 1, 1});
    box("Near", {3, 0, 0}, {1, 1, 1});
    box("Sensor", {1.5f, 0, 0}, {1, 1, 1}, "Default", true);
    // Triggers count unless excluded, so the sensor's face at x = 1 is the first hit. With
    // QueryTriggers::Exclude the same ray goes on to "Near", whose struck face looks back along
    // -x.
    auto hit = physics().raycast({}, Vec3::right(), 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->object().name(), "Sensor");
    EXPECT_NEAR(hit->distance, 1, 2e-4f);
    hit = physics().raycast({}, Vec3::right(), 10, kAllLayers, QueryTriggers::Exclude);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->object().name(), "Near");
    EXPECT_NEAR(hit->normal.x, -1, 1e-4f);
}

// Every query kind sees the same little scene: an enemy, a prop, a trigger pickup and a
// wall on a spare layer, all near the origin, and a far enemy nobody touches.
struct OverlapCase {
    const char* name;
    // Wraps one kind of query behind a common signature. The shape and its size are fixed inside
    // the callable, and only the mask and the trigger choice vary.
    std::function<std::vector<Collider*>(Physics&, LayerMask, QueryTriggers)> query;
};
// GoogleTest finds this overload by argument lookup and prints the case's name instead of its raw
// bytes when a test fails.
void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }

class PhysicsQueriesOverlap : public PhysicsWorld, public ::testing::WithParamInterface<OverlapCase> {
protected:
    // Runs the parameter's query on this test's own world and reduces the colliders to names, so
    // the expectations are shared by the different query kinds.
    std::vector<std::string> run(LayerMask mask, QueryTriggers t = QueryTriggers::Include) {
        return names(GetParam().query(physics(), mask, t));
    }
};

TEST_P(PhysicsQueriesOverlap, HonoursMasksTriggersAndCreationOrder) {
    // The wall spans x from -1 to -0.6, within reach of the shapes below, which extend at least
    // 0.9 from the middle. Its layer is set by number, 31, which is the highest bit a 32-bit mask
    // can hold.
    box("Wall", {-0.8f, 1, 0}, {0.4f, 2, 2}, "Default")->object().setLayer(31);
    unit("Enemy", {0.6f, 0, 0}, "Enemy", false);
    box("Crate", {0, 1, 0.7f}, {0.5f, 0.5f, 0.5f}, "DestroyableObject");
    box("Pickup", {0, 1, -0.7f}, {0.5f, 0.5f, 0.5f}, "Enemy", true);
    unit("FarEnemy", {6, 0, 0}, "Enemy", false);

    using V = std::vector<std::string>;
    // The lists are compared in order, so a query must return colliders as they were created, not
    // by distance or by the order in which the broad phase meets them.
    EXPECT_EQ(run(kAllLayers), (V{"Wall", "Enemy", "Crate", "Pickup"}));
    EXPECT_EQ(run(Layers::mask({"Enemy", "DestroyableObject"})), (V{"Enemy", "Crate", "Pickup"}));
    EXPECT_EQ(run(Layers::mask({"Enemy"}), QueryTriggers::Exclude), (V{"Enemy"}));
    // The top layer is the sign bit of Bullet's int groups.
    EXPECT_EQ(run(1u << 31), (V{"Wall"}));
    // Nothing in the scene is on this layer, so the answer is an empty list.
    EXPECT_EQ(run(Layers::mask({"Player"})), V{});
}

INSTANTIATE_TEST_SUITE_P(
    PhysicsKinds, PhysicsQueriesOverlap,
    ::testing::Values(
        OverlapCase{"box",
                    [](Physics& p, LayerMask m, QueryTriggers t) {
                        // The second argument holds half extents: this box reaches 1 to each side
                        // in its own x and z and 0.5 up and down, before the turn of 10 degrees.
                        return p.overlapBox({0, 1, 0}, {1, 0.5f, 1}, Quat::euler(0, 10, 0), m, t);
                    }},
        OverlapCase{"sphere", [](Physics& p, LayerMask m, QueryTriggers t) { return p.overlapSphere({0, 1, 0}, 0.9f, m, t); }},
        OverlapCase{"capsule", [](Physics& p, LayerMask m, QueryTriggers t) {
                        return p.overlapCapsule({0, 0.9f, 0}, {0, 1.1f, 0}, 0.9f, m, t);
                    }},
        OverlapCase{"box into a kept list", [](Physics& p, LayerMask m, QueryTriggers t) {
                        // Covers the overload that fills a list owned by the caller. It must give
                        // the same colliders in the same order as the one that returns a list.
                        std::vector<Collider*> out;
                        p.overlapBox(out, {0, 1, 0}, {1, 0.5f, 1}, Quat::euler(0, 10, 0), m, t);
                        return out;
                    }}));

TEST_F(PhysicsQueries, NearMissesDoNotCount) {
    floor();
    // A unit's wall test: a sphere whose lowest point is 0.1 above the floor.
    EXPECT_TRUE(physics().overlapSphere({0, 0.6f, 0}, 0.5f).empty());
    // Its ground test: a capsule reaching 0.1 below the feet.
    EXPECT_EQ(names(physics().overlapCapsule({0, 1, 0}, {0, 0.4f, 0}, 0.5f)), std::vector<std::string>{"Floor"});
    // A turned box query misses a box beside it that an unturned one would touch.
    box("Side", {1.6f, 0.5f, 0}, {1, 1, 1});
    // The side box begins at x = 1.6 - 0.5 = 1.1 and the query reaches x = 1.2, so they overlap by
    // 0.1. Turned by 90 degrees about y, the long half extent lies along z and only 0.1 is left
    // along x, well short of 1.1.
    EXPECT_EQ(names(physics().overlapBox({0, 0.5f, 0}, {1.2f, 0.1f, 0.1f}, Quat::identity(), Layers::mask({"Default"}))),
              std::vector<std::string>{"Side"});
    EXPECT_TRUE(physics().overlapBox({0, 0.5f, 0}, {1.2f, 0.1f, 0.1f}, Quat::euler(0, 90, 0), Layers::mask({"Default"})).empty());
}

TEST_F(PhysicsQueries, LayerChangeTakesEffectAtOnce) {
    floor();
    SceneObject* enemy = unit("Enemy", {0, 0, 0}, "Enemy");
    steps(5);
    LayerMask enemies = Layers::mask({"Enemy"});
    // Establishes that the enemy is found before its layer changes; otherwise the empty answer
    // afterwards would prove nothing.
    ASSERT_EQ(names(physics().overlapSphere({0, 1, 0}, 0.2f, enemies)), std::vector<std::string>{"Enemy"});
    enemy->setLayer("Default");  // as a dead enemy is
    EXPECT_TRUE(physics().overlapSphere({0, 1, 0}, 0.2f, enemies).empty());

    // Collisions too: once its layer stops colliding with the floor's, it falls through.
    int spare = 20;
    // The table of colliding layers is reached through static calls and not through the world, so
    // the pair is switched back on below, before the test ends. Leaving it off could change the
    // outcome of later tests.
    Layers::setCollides(spare, Layers::nameToLayer("Environment"), false);
    enemy->setLayer(spare);
    steps(20);
    Layers::setCollides(spare, Layers::nameToLayer("Environment"), true);
    EXPECT_LT(enemy->position().y, -0.5f);
}

TEST_F(PhysicsQueries, QueriesSeeObjectsWhereCodePutThem) {
    SceneObject* u = unit("Unit", {0, 0, 0}, "Enemy", false);
    // Lets the simulation take the unit in at its first place. No step follows the move, so the
    // queries below succeed only if they pick up the new position themselves.
    steps(1);
    u->setPosition({5, 0, 0});
    EXPECT_TRUE(physics().overlapSphere({0, 1, 0}, 0.2f).empty());
    EXPECT_EQ(names(physics().overlapSphere({5, 1, 0}, 0.2f)), std::vector<std::string>{"Unit"});
    // This collider is queried without having been through any step at all, and is moved after
    // creation as well.
    SceneObject* wall = &box("Wall", {0, 0, 0}, {1, 1, 1})->object();
    wall->setPosition({0, 0, 8});
    EXPECT_EQ(names(physics().overlapSphere({0, 0, 8}, 0.2f)), std::vector<std::string>{"Wall"});
}

TEST_F(PhysicsQueries, DisabledAndDestroyedCollidersLeaveAtOnce) {
    auto* b = box("Crate", {0, 0, 0}, {1, 1, 1});
    SceneObject* o = &b->object();
    // Asks again at each call and runs no step, so the checks below see the effect of the latest
    // change alone.
    auto found = [&] { return names(physics().overlapSphere({}, 0.2f)); };
    using V = std::vector<std::string>;
    b->setEnabled(false);
    EXPECT_EQ(found(), V{});
    b->setEnabled(true);
    EXPECT_EQ(found(), V{"Crate"});
    // Switching off the whole object must hide its collider just as disabling the collider itself
    // does, and both must be reversible.
    o->setActive(false);
    EXPECT_EQ(found(), V{});
    o->setActive(true);
    EXPECT_EQ(found(), V{"Crate"});
    world.destroy(o);  // removed at the end of the frame, but no longer answered
    EXPECT_EQ(found(), V{});
    // The step lets the delayed removal happen, and the collider must not come back into the
    // answers with it.
    steps(1);
    EXPECT_EQ(found(), V{});
}

TEST_F(PhysicsQueries, BoundsFollowShapeTurnAndScale) {
    SceneObject* o = world.create("Unit");
    o->setPosition({1, 0, 0});
    auto* c = o->add<CapsuleCollider>();
    c->center = {0, 1, 0};
    // No step is run in this test: bounds come from the current shape and transform. The untouched
    // capsule measures 1 across and 2 high, and its centre is the object's (1, 0, 0) plus the
    // local (0, 1, 0).
    Bounds b = c->bounds();
    EXPECT_EQ(b.center, Vec3(1, 1, 0));
    EXPECT_EQ(b.size(), Vec3(1, 2, 1));
    c->direction = CapsuleAxis::X;
    // The capsule now lies along x, so doubling that axis stretches its length from 2 to 4, while
    // y and z keep the thickness of 1. The local centre has no x part, so it stays where it was.
    o->setLocalScale({2, 1, 1});
    b = c->bounds();
    EXPECT_EQ(b.center, Vec3(1, 1, 0));
    EXPECT_EQ(b.size(), Vec3(4, 1, 1));
    // From here on this local hides the fixture's box() helper.
    auto* box = o->add<BoxCollider>();
    box->size = {2, 1, 1};
    o->setLocalScale({1, 1, 1});
    // A quarter turn about y swaps the sides: the length of 2 now runs along z, giving half
    // extents of 1 there and 0.5 along x. The turn brings rounding, hence the tolerance where the
    // earlier checks were exact.
    o->setRotation(Quat::euler(0, 90, 0));
    b = box->bounds();
    EXPECT_NEAR(b.extents.x, 0.5f, 1e-5f);
    EXPECT_NEAR(b.extents.z, 1, 1e-5f);
}

}  // namespace

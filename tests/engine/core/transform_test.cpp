/*
 * Pins down the geometry and tree rules of scene objects: axis directions, how parents and
 * children combine, sibling order, lookup by path and component queries. The last test covers the
 * world's list of changed objects, which is limited to objects that have something followed at or
 * below them. Each test builds its own tree in a fresh World, so no state passes between them.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"

using namespace sb;

namespace {

// Rotations leave rounding errors, so each component is compared with an absolute tolerance.
void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transform, ConventionsForwardZRightXAndYaw) {
    // Angles are in degrees, in x, y, z order.
    Quat yaw90 = Quat::euler(0, 90, 0);
    expectNear(yaw90 * Vec3::forward(), Vec3::right());  // turning right (clockwise from above)
    Quat look = Quat::lookRotation({0, 0, -1});
    expectNear(look * Vec3::forward(), {0, 0, -1});
    expectNear(look * Vec3::up(), Vec3::up());
    expectNear(look * Vec3::right(), {-1, 0, 0});
    // Going to a quaternion and back loses more precision than a single rotation, hence the wider
    // tolerance.
    expectNear(Quat::euler(30, 45, 10).eulerAngles(), {30, 45, 10}, 1e-3f);
    // The target is 90 degrees away but the step is capped at 30, so the result lies 30 from the
    // start.
    EXPECT_NEAR(Quat::angle(Quat::identity(), Quat::rotateTowards(Quat::identity(), yaw90, 30)), 30, 1e-3f);
}

TEST(Transform, HierarchyComposesAndReparentingKeepsWorldPlacement) {
    World world;
    SceneObject* parent = world.create("parent");
    parent->setLocalPosition({10, 0, 0});
    parent->setLocalRotation(Quat::euler(0, 90, 0));
    parent->setLocalScale({2, 2, 2});
    SceneObject* child = world.create("child", parent);
    child->setLocalPosition({0, 0, 1});
    // The parent's scale makes (0, 0, 1) into (0, 0, 2), its yaw turns that to (2, 0, 0), and its
    // position adds 10 to x.
    expectNear(child->position(), {12, 0, 0});
    expectNear(child->forward(), Vec3::right());

    // By default the world placement is kept, so the parent's scale of 2 moves into the child's
    // local scale.
    child->setParent(nullptr);
    expectNear(child->position(), {12, 0, 0});
    expectNear(child->localScale(), {2, 2, 2});
    child->setParent(parent, true);
    expectNear(child->localPosition(), {0, 0, 1});
    // With false the local values are kept instead, and the child jumps to (0, 0, 1) in the world.
    child->setParent(nullptr, false);
    expectNear(child->position(), {0, 0, 1});

    child->setPosition({5, 5, 5});
    child->setParent(parent);
    expectNear(child->position(), {5, 5, 5});
    // The offset (-5, 5, 5) from the parent, turned back by 90 degrees and halved, gives (-2.5,
    // 2.5, -2.5).
    expectNear(parent->inverseTransformPoint(child->position()), child->localPosition());
}

TEST(Transform, ChildOrderAndFindByPath) {
    World world;
    SceneObject* root = world.create("root");
    SceneObject* a = world.create("a", root);
    SceneObject* b = world.create("b", root);
    SceneObject* deep = world.create("deep", b);
    EXPECT_EQ(root->child(0), a);
    b->setAsFirstSibling();
    EXPECT_EQ(root->child(0), b);
    EXPECT_EQ(a->siblingIndex(), 1u);
    // A path given to an object starts at its children, while one given to the world starts with
    // the root's name.
    EXPECT_EQ(root->find("b/deep"), deep);
    EXPECT_EQ(root->find("b/missing"), nullptr);
    EXPECT_EQ(world.find("root/b/deep"), deep);
    EXPECT_EQ(deep->path(), "root/b/deep");
    deep->setTag("Player");
    EXPECT_EQ(world.findWithTag("Player"), std::vector<SceneObject*>{deep});
    root->setParent(deep);  // refused: a cycle
    EXPECT_EQ(root->parent(), nullptr);
}

// Has no data to visit, so the queries below depend just on where it sits and whether it is
// active.
struct Marker : Component {
    template <class Visit> void fields(Visit&) {}
};

TEST(Transform, ComponentQueriesByKind) {
    World world;
    SceneObject* root = world.create("root");
    SceneObject* off = world.create("off", root);
    SceneObject* on = world.create("on", root);
    auto* m1 = off->add<Marker>();
    auto* m2 = on->add<Marker>();
    off->setActive(false);
    EXPECT_EQ(root->getInChildren<Marker>(), m2);
    // Including inactive objects, the search meets "off" first because it was created first.
    EXPECT_EQ(root->getInChildren<Marker>(true), m1);
    EXPECT_EQ(root->getAllInChildren<Marker>(true).size(), 2u);
    // The search upwards begins at the object itself; root has no Marker.
    EXPECT_EQ(on->getInParent<Marker>(), m2);
    EXPECT_EQ(world.findActive<Marker>(), m2);
    // The object stays active, so this shows that a disabled component is skipped as well.
    m2->setEnabled(false);
    EXPECT_EQ(world.findActive<Marker>(), nullptr);
    EXPECT_TRUE(world.findAllActive<Marker>().empty());
}

}  // namespace

namespace {

// Only objects with followed ones at or below them are listed as changed, and the counts
// go with an object when it moves to another parent.
TEST(Transform, ChangesAreListedOnlyAboveFollowedObjects) {
    World world;
    SceneObject* holder = world.create("holder");
    SceneObject* other = world.create("other");
    SceneObject* crate = world.create("crate", holder);
    SceneObject* bone = world.create("bone", other);
    crate->addFollowed(1);
    // Empties the list after reading it, so each check sees just the changes made since the
    // previous one.
    auto listed = [&] {
        std::vector<std::string> out;
        for (SceneObject* o : world.changedObjects()) out.push_back(o->name());
        world.clearChanged();
        return out;
    };
    using V = std::vector<std::string>;
    // Drops whatever building the tree has listed.
    world.clearChanged();
    holder->setLocalPosition({1, 0, 0});
    bone->setLocalPosition({1, 0, 0});
    other->setLocalPosition({1, 0, 0});
    crate->setLocalPosition({1, 0, 0});
    // bone and other moved too, but nothing at or below them is followed yet.
    EXPECT_EQ(listed(), (V{"holder", "crate"}));

    crate->setParent(other);
    EXPECT_EQ(holder->followedBelow(), 0);
    EXPECT_EQ(other->followedBelow(), 1);
    EXPECT_EQ(listed(), V{"crate"});
    holder->setLocalPosition({2, 0, 0});
    other->setLocalPosition({2, 0, 0});
    // The crate moves along with its parent but is not listed itself; holder has lost its count
    // and stays out.
    EXPECT_EQ(listed(), V{"other"});

    // Takes back the earlier addFollowed(1), bringing the counts to zero.
    crate->addFollowed(-1);
    other->setLocalPosition({3, 0, 0});
    EXPECT_EQ(listed(), V{});
}

}  // namespace

/*
 * Checks when destroyed objects really go, in which order their callbacks run, and what handles to
 * them then report. Tracer components write callback lines to one global trace, so tests that
 * compare it clear it first. World::destroy waits for the end of the frame, destroyImmediate does
 * not, and the World's own destructor clears what is left.
 */
#include <gtest/gtest.h>

#include "support/trace.h"

using namespace sb;
using test::trace;

namespace {

TEST(Destruction, IsDeferredToFrameEndChildrenFirstAndDisabledBeforeDestroyed) {
    trace().clear();
    World world;
    SceneObject *parent, *child, *grandchild;
    {
        World::BuildScope build(world);
        parent = world.create("p");
        child = world.create("c", parent);
        grandchild = world.create("g", child);
        test::addTracer(parent, "p");
        test::addTracer(child, "c");
        test::addTracer(grandchild, "g");
    }
    world.frame(0.02f);
    // The frame above has already logged the start-up callbacks; clearing here leaves only the
    // lines caused by destruction.
    trace().clear();

    ObjectRef p(parent), c(child), g(grandchild);
    world.destroy(parent);
    EXPECT_TRUE(p) << "still there until the frame ends";
    EXPECT_TRUE(parent->isDestroyed());
    world.frame(0.02f);
    EXPECT_FALSE(p);
    EXPECT_FALSE(c);
    EXPECT_FALSE(g);
    // The whole subtree is disabled before anything in it is destroyed, and both passes go from
    // the deepest object up: g, c, p.
    std::vector<std::string> expected{"g.disable", "c.disable", "p.disable", "g.destroy", "c.destroy", "p.destroy"};
    EXPECT_EQ(trace(), expected);
    EXPECT_EQ(world.objectCount(), 0u);
}

TEST(Destruction, SafeReferencesReadAsNoneAndSlotsAreNotConfused) {
    World world;
    SceneObject* a = world.create("a");
    test::Tracer* t = test::addTracer(a, "a");
    ObjectRef ra(a);
    Ref<test::Tracer> rt(t);
    Ref<Component> rc(t);
    world.destroyImmediate(a);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rt);
    EXPECT_FALSE(rc);
    EXPECT_EQ(ra.get(), nullptr);
    // A new object may reuse the slot; the old handle must still read as none.
    SceneObject* b = world.create("b");
    EXPECT_FALSE(ra);
    EXPECT_EQ(ObjectRef(b).get(), b);
}

struct Chain : Component {
    ObjectRef next;
    template <class Visit> void fields(Visit& v) { v("next", next); }
    // Runs while its own object is being destroyed, so the request for the next object arrives in
    // the middle of a destruction pass.
    void onDestroy() override {
        if (next) world().destroy(next.get());
    }
};

TEST(Destruction, DestroyingTwiceOrFromOnDestroyIsHarmless) {
    World world;
    SceneObject* a = world.create("a");
    SceneObject* b = world.create("b");
    a->add<Chain>()->next = b;
    ObjectRef rb(b);
    world.destroy(a);
    // The object is already marked by the first call, and the repeat must neither fail nor upset
    // the final count of 0.
    world.destroy(a);
    world.frame(0.02f);
    EXPECT_FALSE(rb) << "destruction asked for during destruction settles in the same frame";
    EXPECT_EQ(world.objectCount(), 0u);
}

TEST(Destruction, WorldTeardownDisablesAndDestroysEverything) {
    trace().clear();
    {
        World world;
        // Declared after the world, so it closes first: awake and enable run as the scope ends,
        // then the world's destructor adds disable and destroy.
        World::BuildScope build(world);
        test::addTracer(world.create("a"), "a");
    }
    std::vector<std::string> expected{"a.awake", "a.enable", "a.disable", "a.destroy"};
    EXPECT_EQ(trace(), expected);
}

}  // namespace

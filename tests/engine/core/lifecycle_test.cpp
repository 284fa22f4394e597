#include <gtest/gtest.h>

#include "support/trace.h"

using namespace sb;
using test::trace;
using test::Tracer;

namespace {

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { trace().clear(); }
    World world;
};

// Awake and enable happen when the component is added; the tracer's label is set after
// add(), so build inside a scope to label first.
TEST_F(Lifecycle, CallbacksRunInEngineOrderAcrossAFrame) {
    {
        World::BuildScope build(world);
        test::addTracer(world.create("a"), "a", true);
    }
    world.frame(0.02f);
    world.frame(0.02f);
    std::vector<std::string> expected{"a.awake", "a.enable", "a.start", "a.fixed", "a.update", "a.late",
                                      "a.fixed", "a.update", "a.late"};
    EXPECT_EQ(trace(), expected);
}

TEST_F(Lifecycle, ActivityChangesEnableAndDisableWholeSubtree) {
    SceneObject* parent;
    SceneObject* child;
    {
        World::BuildScope build(world);
        parent = world.create("p");
        child = world.create("c", parent);
        test::addTracer(parent, "p");
        test::addTracer(child, "c");
    }
    world.frame(0.02f);
    trace().clear();

    parent->setActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    child->setActive(false);  // no change seen from outside: already inactive
    parent->setActive(true);  // child stays off by its own flag
    child->setActive(true);
    child->get<Tracer>()->setEnabled(false);
    std::vector<std::string> expected{"p.disable", "c.disable", "p.enable", "c.enable", "c.disable"};
    EXPECT_EQ(trace(), expected);
}

TEST_F(Lifecycle, InactiveObjectIsAwokenOnlyWhenFirstActivated) {
    SceneObject* o;
    {
        World::BuildScope build(world);
        o = world.create("o");
        o->setActive(false);
        test::addTracer(o, "o");
    }
    world.frame(0.02f);
    EXPECT_TRUE(trace().empty());
    o->setActive(true);
    world.frame(0.02f);
    std::vector<std::string> expected{"o.awake", "o.enable", "o.start"};
    EXPECT_EQ(trace(), expected);
}

// Made during an update: awoken at once, started before its first update next frame,
// never updated in the frame that made it.
struct Spawner : Component {
    int spawned = 0;
    template <class Visit> void fields(Visit&) {}
    void update() override {
        if (spawned++ == 0) {
            auto* t = world().create("spawned");
            auto* tr = t->add<Tracer>();
            tr->label = "s";
            trace().push_back("spawned");
        }
    }
};

// Destroys a sibling object during the update pass; the sibling must not update again.
struct Killer : Component {
    ObjectRef victim;
    template <class Visit> void fields(Visit& v) { v("victim", victim); }
    void update() override {
        if (victim) world().destroyImmediate(victim.get());
    }
};

TEST_F(Lifecycle, ObjectsMadeAndDestroyedDuringUpdatesAreSafe) {
    world.create("spawner")->add<Spawner>();
    world.frame(0.02f);
    world.frame(0.02f);
    // awake/enable during frame 1 (label set after add, so they trace as "t"), start in frame 2
    std::vector<std::string> expected{"t.awake", "t.enable", "spawned", "s.start", "s.fixed", "s.update", "s.late"};
    EXPECT_EQ(trace(), expected);

    trace().clear();
    auto* killer = world.create("killer")->add<Killer>();  // updates before the victim
    SceneObject* victim = world.create("victim");
    Tracer* vt = test::addTracer(victim, "v", true);
    killer->victim = victim;
    Ref<Tracer> vref(vt);
    world.frame(0.02f);
    world.frame(0.02f);
    EXPECT_FALSE(vref);
    for (const auto& line : trace()) EXPECT_NE(line, "v.update") << "updated after destruction";
}

TEST_F(Lifecycle, ComponentRemovedAtRunTimeIsDisabledThenDestroyed) {
    SceneObject* o = world.create("o");
    Tracer* t = test::addTracer(o, "x");
    world.frame(0.02f);
    trace().clear();
    world.destroy(t);
    EXPECT_EQ(o->get<Tracer>(), nullptr);
    world.frame(0.02f);
    std::vector<std::string> expected{"x.disable", "x.destroy"};
    EXPECT_EQ(trace(), expected);
    EXPECT_TRUE(o->components().empty());
}

}  // namespace

/*
 * Checks when entering a trigger is reported, to whom, and how often. Tests set up colliders,
 * attach a log with logEntries, run steps and compare the collected lines, where the left name is
 * the object that was told and the right name is the one it met. The log is not cleared between
 * the phases of a test, so later expectations repeat the earlier lines. Distances follow from a
 * step of 0.02 seconds, as 50 steps carry a shot at speed 10 over 10 units. The last test plays a
 * crowded scene twice and demands identical results.
 */
#include "physics_fixture.h"

using namespace sb;
using test::PhysicsWorld;
using test::Walker;

namespace {

using PhysicsTriggers = PhysicsWorld;
using V = std::vector<std::string>;

TEST_F(PhysicsTriggers, WalkingThroughATriggerEntersOnceOnBothSidesEachTime) {
    floor();
    SceneObject* player = unit("Player", {-3, 0, 0});
    auto* walk = player->add<Walker>();
    logEntries(player);
    logEntries(&box("Area", {0, 1, 0}, {1, 2, 4}, "Default", true)->object());

    // 100 steps are 2 seconds, so at speed 3 the player covers about 6 units, from x = -3 to near
    // 3. The area spans only -0.5 to 0.5, so the player spends many steps inside it and must still
    // be reported once.
    walk->velocity = {3, 0, 0};
    steps(100);  // through the area and out at the far side
    EXPECT_GT(player->position().x, 2);
    EXPECT_EQ(entries, (V{"Area < Player", "Player < Area"}));

    // Walking back is a fresh entry, which adds one more line for each side.
    walk->velocity = {-3, 0, 0};
    steps(100);
    EXPECT_EQ(entries, (V{"Area < Player", "Player < Area", "Area < Player", "Player < Area"}));
}

// A crate's flat face pressed into an area touches it at several points in one step.
TEST_F(PhysicsTriggers, TouchedAtSeveralPointsAtOnceIsEnteredOnce) {
    logEntries(&box("Area", {0, 1, 0}, {2, 2, 2}, "Default", true)->object());
    SceneObject* crate = &box("Crate", {-1.8f, 1, 0}, {1, 1, 1})->object();
    // The crate needs a body: two colliders without one are not reported to each other, as the
    // next test shows. Being kinematic, it moves only where the code puts it.
    crate->add<PhysicsBody>()->isKinematic = true;
    logEntries(crate);
    // The crate's face is at x = -1.3 and the area begins at -1, so a gap of 0.3 keeps the log
    // empty here.
    steps(1);
    EXPECT_EQ(entries, V{});
    crate->setPosition({-1.3f, 1, 0});  // 0.2 deep across the whole face
    // Several steps are run, so an entry repeated on a later step would show up as well as one
    // repeated for each contact point.
    steps(3);
    EXPECT_EQ(entries, (V{"Area < Crate", "Crate < Area"}));
}

TEST_F(PhysicsTriggers, StaticCollidersNeverTriggerEachOther) {
    logEntries(&box("Area", {0, 0, 0}, {2, 2, 2}, "Default", true)->object());
    // The rock lies wholly inside the area, so the silence comes from neither having a body and
    // not from a lack of contact.
    logEntries(&box("Rock", {0, 0, 0}, {1, 1, 1})->object());
    steps(5);
    EXPECT_EQ(entries, V{});
}

// As the wave system does with a cleared wave's area collider.
TEST_F(PhysicsTriggers, WallMadeATriggerAtRunTimeLetsThePlayerThroughAndTells) {
    floor();
    SceneObject* player = unit("Player", {-3, 0, 0});
    player->add<Walker>()->velocity = {3, 0, 0};
    logEntries(player);
    BoxCollider* area = box("Area", {0, 1, 0}, {0.5f, 2, 4});
    // 75 steps would carry the player 4.5 units, to x = 1.5, if nothing stood in the way. The
    // wall's face is at -0.25 and the capsule's radius is 0.5, so it is held at -0.75.
    steps(75);
    EXPECT_NEAR(player->position().x, -0.75f, 0.02f);  // held by the wall
    EXPECT_EQ(entries, V{});

    area->setTrigger(true);
    // Attached before the next step, so the area's own side of the entry is heard too. The walker
    // still pushes, and 50 steps are enough to take it about 3 units further.
    logEntries(&area->object());
    steps(50);
    EXPECT_GT(player->position().x, 1);
    EXPECT_EQ(entries, (V{"Area < Player", "Player < Area"}));
}

TEST_F(PhysicsTriggers, TriggerSwitchedOnLaterAndReenabledCollidersEnterAgain) {
    SceneObject* player = unit("Player", {0, 0, 0}, "Player", false);
    logEntries(player);
    BoxCollider* area = box("Area", {0, 1, 0}, {2, 2, 2}, "Default", true);
    logEntries(&area->object());
    area->object().setActive(false);
    steps(5);
    EXPECT_EQ(entries, V{});
    // The player has been standing inside all along. An entry must be reported even though it is
    // the trigger that appears and not the player that moves.
    area->object().setActive(true);
    steps(2);
    EXPECT_EQ(entries, (V{"Area < Player", "Player < Area"}));

    // Off and on again while inside: a new entry.
    player->get<CapsuleCollider>()->setEnabled(false);
    steps(2);
    player->get<CapsuleCollider>()->setEnabled(true);
    steps(2);
    // Two lines from the first entry and two from the second.
    EXPECT_EQ(entries.size(), 4u);
}

TEST_F(PhysicsTriggers, KinematicBodyMovedByCodeEntersAStaticTrigger) {
    logEntries(&box("Area", {0, 1, 0}, {1, 2, 1}, "Default", true)->object());
    SceneObject* u = unit("Lift", {-3, 0, 0});
    u->get<PhysicsBody>()->isKinematic = true;
    // Twelve moves of 0.5 lead from x = -3 to exactly 3, since these values have no rounding in
    // binary. The unit overlaps the area during several of the steps, yet one entry is expected.
    for (int i = 0; i < 12; ++i) {
        u->translate({0.5f, 0, 0});
        steps(1);
    }
    EXPECT_EQ(u->position(), Vec3(3, 0, 0));
    EXPECT_EQ(entries, V{"Area < Lift"});
}

// A projectile: a body whose only collider is a trigger flies through everything.
TEST_F(PhysicsTriggers, TriggerOnAMovingBodyPassesThroughAndTellsEachCollider) {
    SceneObject* shot = world.create("Shot");
    {
        World::BuildScope build(world);
        shot->setPosition({-2, 1, 0});
        auto* body = shot->add<PhysicsBody>();
        // Without gravity the shot keeps its height of 1, where both the enemy and the wall are in
        // its path.
        body->useGravity = false;
        shot->add<SphereCollider>()->radius = 0.2f;
    }
    logEntries(shot);
    shot->get<SphereCollider>()->setTrigger(true);
    shot->get<PhysicsBody>()->setVelocity({10, 0, 0});
    unit("Enemy", {0, 0, 0}, "Enemy", false);
    box("Wall", {2, 1, 0}, {0.5f, 2, 2});
    // One second at speed 10 takes the shot from x = -2 to 8. Arriving there within 0.001 shows
    // that neither collider slowed it down.
    steps(50);
    EXPECT_NEAR(shot->position().x, 8, 1e-3f);
    EXPECT_EQ(entries, (V{"Shot < Enemy", "Shot < Wall"}));
}

// Destroys whatever enters while the physics is still handing out trigger calls, which is the
// hardest moment for an object to vanish.
struct KillBox : Component {
    template <class Visit> void fields(Visit&) {}
    void onTriggerEnter(Collider& other) override { world().destroyImmediate(&other.object()); }
};

TEST_F(PhysicsTriggers, DestroyingFromTheCallbackStopsFurtherCalls) {
    box("Kill", {0, 0, 0}, {10, 2, 10}, "Default", true)->object().add<KillBox>();
    // Both units stand in the kill box from the start, so the removal of one can fall in the
    // middle of reporting the other. The overlap query at the end makes sure no collider of theirs
    // is left behind.
    unit("A", {0, 0, 0}, "Enemy", false);
    unit("B", {1, 0, 0}, "Enemy", false);
    steps(3);
    EXPECT_EQ(world.find("A"), nullptr);
    EXPECT_EQ(world.find("B"), nullptr);
    EXPECT_TRUE(physics().overlapSphere({0, 1, 0}, 3, Layers::mask({"Enemy"})).empty());
}

// Units pushing each other around a trigger, twice from scratch: same places, same entries.
TEST(PhysicsDeterminism, TwoRunsGiveTheSameResults) {
    auto run = [] {
        // A fixture can be made by hand only if TestBody is defined, as GoogleTest leaves it pure
        // virtual. The framework does not drive this object, so SetUp has to be called explicitly.
        struct Run : test::PhysicsWorld {
            void TestBody() override {}
        } r;
        r.SetUp();
        r.floor();
        r.logEntries(&r.box("Area", {0, 1, 0}, {1, 2, 6}, "Default", true)->object());
        for (int i = 0; i < 8; ++i) {
            // Some neighbours start overlapping: the first two are 0.7 apart in x and 0.55 in z,
            // about 0.89 in all, less than the 1 their two radii need. Speeds from 2 to 4.1 and
            // alternating drift keep them jostling on the way.
            SceneObject* u = r.unit("U" + std::to_string(i), {-4.0f + (i % 3) * 0.7f, 0, -2.0f + i * 0.55f});
            u->get<PhysicsBody>()->setFreezeRotation(false, true, false);
            u->add<Walker>()->velocity = {2.0f + 0.3f * i, 0, (i % 2 ? 0.4f : -0.4f)};
        }
        r.steps(200);
        std::vector<float> placement;
        for (SceneObject* o : r.world.roots()) {
            Vec3 p = o->position();
            Quat q = o->rotation();
            placement.insert(placement.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        return std::pair(placement, r.entries);
    };
    auto first = run();
    auto second = run();
    // Compared without tolerance: the same steps must give the same floats, down to the last bit.
    EXPECT_EQ(first.first, second.first);
    EXPECT_EQ(first.second, second.second);
    // Also rules out two runs that agree only because nothing happened in either.
    EXPECT_EQ(first.second.size(), 8u);  // every unit crossed the area
}

}  // namespace

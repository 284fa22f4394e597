// The fast probes against the list queries on the same scene: each case states what the
// list query answers, and the probe must answer the same.
#include <cmath>

#include "physics_fixture.h"

using namespace sb;
using test::PhysicsWorld;

namespace {

using V = std::vector<std::string>;

// One of each kind of shape, ten units apart along x so that a probe meets one at most.
class PhysicsProbes : public PhysicsWorld {
protected:
    // The cases below are worked out by hand from these places, sizes, turns and layers, so
    // changing one shape means recalculating its cases. Every shape is centred on y = 0 except the
    // unit, whose origin is at its feet. The base SetUp comes first because it sets the fixed
    // timestep that steps(1) relies on.
    void SetUp() override {
        PhysicsWorld::SetUp();
        // Size is the full extent, so this box ends at x = -1 and 1 and its top face is at y =
        // 0.5.
        box("Box", {0, 0, 0}, {2, 1, 1});
        box("Turned", {10, 0, 0}, {2, 1, 1})->object().setRotation(turn);
        sphere("Ball", {20, 0, 0}, 0.5f);
        capsule("CapX", {30, 0, 0}, CapsuleAxis::X);
        capsule("CapY", {40, 0, 0}, CapsuleAxis::Y);
        capsule("CapZ", {50, 0, 0}, CapsuleAxis::Z);
        bodyUnit("Unit", {60, 0, 0});
        // A collider on an object with a body belongs to that body, which Bullet treats
        // differently from a lone static box. Kinematic and without gravity, the crate is still at
        // x = 70 after the step below.
        SceneObject* crate = &box("Crate", {70, 0, 0}, {1, 1, 1})->object();
        auto* body = crate->add<PhysicsBody>();
        body->isKinematic = true;
        body->useGravity = false;
        box("Sensor", {80, 0, 0}, {1, 1, 1}, "Default", true);
        // The one shape on "Enemy", so the mask cases can tell a layer that matches from one that
        // does not.
        sphere("Foe", {90, 0, 0}, 0.5f)->object().setLayer("Enemy");
        // The scale doubles the unit box along x only, and the turn is about that same x axis. Its
        // ends therefore stay at x = 99 and 101 while its other four faces tilt by 30 degrees.
        SceneObject* scaled = &box("Scaled", {100, 0, 0}, {1, 1, 1})->object();
        scaled->setLocalScale({2, 1, 1});
        scaled->setRotation(Quat::euler(30, 0, 0));
        // Collider fields such as size, radius and isTrigger reach Bullet at a step, so one has to
        // run before the first query.
        steps(1);
    }

    SphereCollider* sphere(const char* name, Vec3 at, float radius) {
        SceneObject* o = world.create(name);
        o->setPosition(at);
        auto* s = o->add<SphereCollider>();
        s->radius = radius;
        return s;
    }
    // Radius 0.3, 2 long end to end.
    void capsule(const char* name, Vec3 at, CapsuleAxis axis) {
        // The height includes both round ends: with radius 0.3 the straight part runs 0.7 either
        // way from the centre. CapX thus has its end centres at x = 29.3 and 30.7 and its tips at
        // 29 and 31.
        SceneObject* o = world.create(name);
        o->setPosition(at);
        auto* c = o->add<CapsuleCollider>();
        c->radius = 0.3f;
        c->height = 2;
        c->direction = axis;
    }
    // A still unit: its capsule (radius 0.5, 2 high) is a part of its body.
    void bodyUnit(const char* name, Vec3 at) {
        // The fixture's unit has its capsule centred one above its origin, so it fills y = 0 to 2
        // here. That is why the cases against it aim at y = 1.
        SceneObject* u = unit(name, at, "Player", false);
        u->get<PhysicsBody>()->isKinematic = true;
    }

    // Kept as a member so that the tests can work out where the turned box's end face lies from
    // the same rotation that SetUp gave it.
    const Quat turn = Quat::euler(0, 45, 0);
};

// The expected list has one name at most, as the shapes stand too far apart for a case to meet
// two. An empty list means that the probe must answer false.
struct SphereProbe {
    const char* name;
    Vec3 center;
    float radius;
    LayerMask mask;
    QueryTriggers triggers;
    V expected;
};

TEST_F(PhysicsProbes, CheckSphereAnswersAsOverlapSphere) {
    const float d = 0.04f;           // a box's margin: Bullet rounds box edges by it
    // Worked through for a sphere of radius 0.5: a sharp edge 0.495 away would be hit. Rounding by
    // 0.04 puts the surface at 0.495 + 0.04 * sqrt(2) - 0.04 = 0.512, a miss. From 0.45 the same
    // sum gives 0.467, a hit.
    const float edge = 0.495f / std::sqrt(2.0f);  // diagonal off an edge, 0.495 from it
    const float nearEdge = 0.45f / std::sqrt(2.0f);
    // The direction of the turned box's long axis. Its end face is 1 from the centre, so a sphere
    // of radius 0.5 touches at 1.5 and clears it by 0.02 at 1.52.
    Vec3 turnedFace = turn * Vec3{1, 0, 0};
    // Exact contact counts as a hit, and the misses are often only 0.01 to 0.03 clear. Off the
    // ball, for example, the offset (0.7, 0.75) is 1.026 long against radii that add up to 1.
    // Beside the end of CapX, the offset (0.15, 0.5) from the end's centre is 0.522 against 0.3 +
    // 0.2.
    const SphereProbe cases[] = {
        {"touching a face", {0, 1, 0}, 0.5f, kAllLayers, QueryTriggers::Include, {"Box"}},
        {"just above a face", {0, 1.01f, 0}, 0.5f, kAllLayers, QueryTriggers::Include, {}},
        {"inside a box", {0.5f, 0, 0}, 0.1f, kAllLayers, QueryTriggers::Include, {"Box"}},
        {"in the rounding of an edge", {1 + edge, 0.5f + edge, 0}, 0.5f, kAllLayers, QueryTriggers::Include, {}},
        {"past the rounding of an edge", {1 + nearEdge, 0.5f + nearEdge, 0}, 0.5f, kAllLayers, QueryTriggers::Include, {"Box"}},
        {"off a corner", {1 + d, 0.5f + d, 0.5f + d}, 0.05f, kAllLayers, QueryTriggers::Include, {}},
        {"touching a turned face", Vec3{10, 0, 0} + turnedFace * 1.5f, 0.5f, kAllLayers, QueryTriggers::Include, {"Turned"}},
        {"off a turned face", Vec3{10, 0, 0} + turnedFace * 1.52f, 0.5f, kAllLayers, QueryTriggers::Include, {}},
        {"where an unturned box would be", {10.9f, 0, 0}, 0.1f, kAllLayers, QueryTriggers::Include, {}},
        {"touching a sphere", {21, 0, 0}, 0.5f, kAllLayers, QueryTriggers::Include, {"Ball"}},
        {"off a sphere", {20.7f, 0.75f, 0}, 0.5f, kAllLayers, QueryTriggers::Include, {}},
        {"on the end of an x capsule", {31.2f, 0, 0}, 0.2f, kAllLayers, QueryTriggers::Include, {"CapX"}},
        {"past the end of an x capsule", {31.21f, 0, 0}, 0.2f, kAllLayers, QueryTriggers::Include, {}},
        {"on the side of an x capsule", {30.6f, 0.5f, 0}, 0.2f, kAllLayers, QueryTriggers::Include, {"CapX"}},
        {"beside the end of an x capsule", {30.85f, 0.5f, 0}, 0.2f, kAllLayers, QueryTriggers::Include, {}},
        {"on the end of a y capsule", {40, 1.2f, 0}, 0.2f, kAllLayers, QueryTriggers::Include, {"CapY"}},
        {"on the side of a y capsule", {40, 0.6f, 0.5f}, 0.2f, kAllLayers, QueryTriggers::Include, {"CapY"}},
        {"where an x capsule would reach", {41.1f, 0, 0}, 0.2f, kAllLayers, QueryTriggers::Include, {}},
        {"on the end of a z capsule", {50, 0, -1.2f}, 0.2f, kAllLayers, QueryTriggers::Include, {"CapZ"}},
        {"where a y capsule would reach", {50, 1.1f, 0}, 0.2f, kAllLayers, QueryTriggers::Include, {}},
        {"a body's capsule", {61, 1, 0}, 0.5f, kAllLayers, QueryTriggers::Include, {"Unit"}},
        {"a body's capsule off its layer", {61, 1, 0}, 0.5f, Layers::mask({"Enemy"}), QueryTriggers::Include, {}},
        {"a body's box", {70, 1, 0}, 0.5f, kAllLayers, QueryTriggers::Include, {"Crate"}},
        {"a trigger", {80, 1, 0}, 0.5f, kAllLayers, QueryTriggers::Include, {"Sensor"}},
        {"a trigger left out", {80, 1, 0}, 0.5f, kAllLayers, QueryTriggers::Exclude, {}},
        {"in the layer", {90, 0.9f, 0}, 0.5f, Layers::mask({"Enemy"}), QueryTriggers::Include, {"Foe"}},
        {"off the layer", {90, 0.9f, 0}, 0.5f, Layers::mask({"Default"}), QueryTriggers::Include, {}},
        {"on a scaled box's end", {101.15f, 0, 0}, 0.2f, kAllLayers, QueryTriggers::Include, {"Scaled"}},
        {"past a scaled box's end", {101.25f, 0, 0}, 0.2f, kAllLayers, QueryTriggers::Include, {}},
    };
    for (const SphereProbe& c : cases) {
        SCOPED_TRACE(c.name);
        // The list query is held to the stated answer first, and a mismatch ends the test. The
        // probe is therefore compared only with an answer known to be right.
        ASSERT_EQ(names(physics().overlapSphere(c.center, c.radius, c.mask, c.triggers)), c.expected);
        EXPECT_EQ(physics().checkSphere(c.center, c.radius, c.mask, c.triggers), !c.expected.empty());
    }
}

struct CapsuleProbe {
    const char* name;
    Vec3 a, b;
    float radius;
    V expected;
};

TEST_F(PhysicsProbes, CheckCapsuleAnswersAsOverlapCapsule) {
    // Puts the capsule's axis exactly 0.5 from the box's sharp edge. The rounded edge is 0.5 +
    // 0.04 * sqrt(2) - 0.04 = 0.517 away, so radius 0.5 misses. The next case is 0.370 from the
    // rounded edge and hits with radius 0.4.
    const float r = 0.5f / std::sqrt(2.0f);
    // Against the other capsules the radii add up to 0.3 + 0.2 = 0.5: axes crossing 0.5 apart
    // touch, and at 0.52 they do not. The point-long case has a equal to b, which leaves the axis
    // without a direction, and it must still answer as a sphere.
    const CapsuleProbe cases[] = {
        {"a ground test reaching a face", {0, 2, 0}, {0, 0.9f, 0}, 0.5f, {"Box"}},
        {"a ground test short of a face", {0, 2, 0}, {0, 1.01f, 0}, 0.5f, {}},
        {"lying on a face", {-0.5f, 0.8f, 0}, {0.5f, 0.8f, 0}, 0.3f, {"Box"}},
        {"lying above a face", {-0.5f, 0.81f, 0}, {0.5f, 0.81f, 0}, 0.3f, {}},
        {"across an edge, in its rounding", {1 + r, 0.5f + r, -2}, {1 + r, 0.5f + r, 2}, 0.5f, {}},
        {"across an edge, touching", {1.25f, 0.75f, -2}, {1.25f, 0.75f, 2}, 0.4f, {"Box"}},
        {"slanting through a turned box", {9, 1, -1}, {11, -1, 1}, 0.1f, {"Turned"}},
        {"end to end with an x capsule", {31.2f, 0, 0}, {32, 0, 0}, 0.2f, {"CapX"}},
        {"crossing an x capsule", {30.4f, 0.5f, -1}, {30.4f, 0.5f, 1}, 0.2f, {"CapX"}},
        {"crossing above an x capsule", {30.4f, 0.52f, -1}, {30.4f, 0.52f, 1}, 0.2f, {}},
        {"alongside a y capsule", {40.5f, -2, 0}, {40.5f, 2, 0}, 0.2f, {"CapY"}},
        {"crossing a z capsule", {49, 0.5f, 0.5f}, {51, 0.5f, 0.5f}, 0.2f, {"CapZ"}},
        {"end on to a z capsule", {50, 0, 1.5f}, {50, 0, 1.21f}, 0.2f, {}},
        {"a point-long capsule is a sphere", {21, 0, 0}, {21, 0, 0}, 0.5f, {"Ball"}},
        {"through a body's capsule", {59, 1, 0}, {61, 1, 0}, 0.1f, {"Unit"}},
        {"beside a body's box", {70.61f, -1, 0}, {70.61f, 1, 0}, 0.1f, {}},
        {"through a trigger", {79, 0, 0}, {81, 0, 0}, 0.1f, {"Sensor"}},
    };
    for (const CapsuleProbe& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(names(physics().overlapCapsule(c.a, c.b, c.radius)), c.expected);
        EXPECT_EQ(physics().checkCapsule(c.a, c.b, c.radius, kAllLayers), !c.expected.empty());
        // A capsule is the same shape from either end, so the order of the points must not change
        // the answer.
        EXPECT_EQ(physics().checkCapsule(c.b, c.a, c.radius, kAllLayers), !c.expected.empty()) << "ends swapped";
    }
    // The same capsule as the "through a trigger" case, so only the trigger filter can turn the
    // answer to false.
    EXPECT_FALSE(physics().checkCapsule({79, 0, 0}, {81, 0, 0}, 0.1f, kAllLayers, QueryTriggers::Exclude));
}

struct BoxProbe {
    const char* name;
    Vec3 center, half;
    Quat rotation;
    V expected;
};

TEST_F(PhysicsProbes, OverlapBoxIntoAListAnswersAsTheList) {
    // In the first corner case the boxes overlap by 0.01 on x and y. With both edges rounded by
    // 0.04, the centres of the roundings are 0.07 apart on each axis, or 0.099 in all, more than
    // 0.04 + 0.04, so they miss. Around the sphere, the probe's nearest corner is 0.566 from the
    // centre and misses radius 0.5; moved in by 0.1 it is at 0.424 and hits.
    const BoxProbe cases[] = {
        {"face to face", {1.5f, 0, 0}, {0.5f, 0.5f, 0.5f}, Quat::identity(), {"Box"}},
        {"just off a face", {1.51f, 0, 0}, {0.5f, 0.5f, 0.5f}, Quat::identity(), {}},
        // Bullet rounds both boxes' edges where neither is a body's part, not otherwise.
        {"corners crossing by a little", {1.49f, 0.99f, 0}, {0.5f, 0.5f, 0.5f}, Quat::identity(), {}},
        {"corners of a body's box crossing by a little", {70.99f, 0.99f, 0}, {0.5f, 0.5f, 0.5f}, Quat::identity(), {"Crate"}},
        {"upright into a face", {0, 0.9f, 0}, {0.1f, 0.5f, 0.1f}, Quat::identity(), {"Box"}},
        {"turned clear of a face", {0, 0.9f, 0}, {0.1f, 0.5f, 0.1f}, Quat::euler(0, 0, 90), {}},
        {"lying above a face", {0, 0.95f, 0}, {0.5f, 0.1f, 0.1f}, Quat::identity(), {}},
        {"turned down into a face", {0, 0.95f, 0}, {0.5f, 0.1f, 0.1f}, Quat::euler(0, 0, 90), {"Box"}},
        {"around a sphere's edge", {20.6f, 0.6f, 0}, {0.2f, 0.2f, 0.2f}, Quat::identity(), {}},
        {"into a sphere", {20.5f, 0.5f, 0}, {0.2f, 0.2f, 0.2f}, Quat::identity(), {"Ball"}},
        {"over a y capsule's end", {40, 1.15f, 0}, {0.3f, 0.2f, 0.3f}, Quat::euler(0, 30, 0), {"CapY"}},
        {"beside a z capsule", {50.45f, 0.45f, 0}, {0.2f, 0.2f, 0.2f}, Quat::identity(), {}},
        {"a unit's middle, as an attack", {60.7f, 1, 0}, {0.3f, 0.3f, 0.5f}, Quat::identity(), {"Unit"}},
        {"a turned scaled box", {100, 0, 0.8f}, {0.3f, 0.3f, 0.3f}, Quat::euler(30, 0, 0), {"Scaled"}},
        {"a trigger", {80, 0, 0}, {2, 2, 2}, Quat::identity(), {"Sensor"}},
    };
    // One list serves all the cases, so a name left over from a hit would show up in the miss
    // after it.
    std::vector<Collider*> out;
    for (const BoxProbe& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(names(physics().overlapBox(c.center, c.half, c.rotation)), c.expected);
        physics().overlapBox(out, c.center, c.half, c.rotation);
        EXPECT_EQ(names(out), c.expected);
    }
}

// Probes all around each shape, near and through its surface, agree with the lists.
TEST_F(PhysicsProbes, AgreeWithTheListsAllAroundEveryShape) {
    // Turned about all three axes, so that the probe box lines up with none of the shapes' faces.
    const Quat probeTurn = Quat::euler(15, 25, 35);
    std::vector<Collider*> out;
    // Counts the sphere hits alone. Without a minimum the test would also pass if both kinds of
    // query found nothing anywhere.
    int hits = 0;
    // Steps over the eleven shapes' origins. Each gets an 11 by 11 by 11 grid from -2 to 2, making
    // 14641 points; the 0.01 added to the inner limits keeps the last grid value in despite float
    // rounding.
    for (float cx = 0; cx <= 100; cx += 10)
        for (float x = -2; x <= 2.01f; x += 0.4f)
            for (float y = -2; y <= 2.01f; y += 0.4f)
                for (float z = -2; z <= 2.01f; z += 0.4f) {
                    Vec3 p{cx + x, y, z};
                    SCOPED_TRACE(::testing::Message() << "at " << p.x << ", " << p.y << ", " << p.z);
                    bool sphere = !physics().overlapSphere(p, 0.45f).empty();
                    ASSERT_EQ(physics().checkSphere(p, 0.45f, kAllLayers), sphere);
                    // Slants the capsule on every axis; its end centres lie about 0.54 either side
                    // of p.
                    Vec3 a = p - Vec3{0.3f, 0.4f, 0.2f}, b = p + Vec3{0.3f, 0.4f, 0.2f};
                    ASSERT_EQ(physics().checkCapsule(a, b, 0.25f, kAllLayers), !physics().overlapCapsule(a, b, 0.25f).empty());
                    physics().overlapBox(out, p, {0.4f, 0.3f, 0.5f}, probeTurn);
                    // No answer is stated by hand here: the list query is the reference, and the
                    // names are compared in order.
                    ASSERT_EQ(names(out), names(physics().overlapBox(p, {0.4f, 0.3f, 0.5f}, probeTurn)));
                    hits += sphere;
                }
    EXPECT_GT(hits, 800);  // the sweep met the shapes, not only empty space
}

TEST_F(PhysicsProbes, OverlapBoxClearsTheListAndKeepsItsCapacity) {
    // The null entries play the part of old results. They have to be gone before names() goes
    // through the list, since it dereferences each entry.
    std::vector<Collider*> out(3, nullptr);
    out.reserve(32);
    // Taken after reserve, which may itself move the storage. The same address after the query
    // shows that the list was refilled without a new allocation.
    const auto* storage = out.data();
    physics().overlapBox(out, {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    EXPECT_EQ(names(out), V{"Box"});
    EXPECT_EQ(out.data(), storage);
    // Midway between two shapes and above them all, so nothing is found and only the clearing is
    // seen.
    physics().overlapBox(out, {5, 5, 5}, {0.5f, 0.5f, 0.5f});
    EXPECT_TRUE(out.empty());
    EXPECT_GE(out.capacity(), 32u);
    physics().overlapBox(out, {0, 0, 0}, {std::nanf(""), 1, 1});  // refused with a line, as the list query
    EXPECT_TRUE(out.empty());
}

// No step runs between a change and the query after it: moving, destroying and disabling must each
// show in the very next probe.
TEST_F(PhysicsProbes, ProbesSeeWhatCodeMovedAndWhatLeft) {
    SceneObject* ball = world.find("Ball");
    ball->setPosition({20, 5, 0});
    // Both places are asked, as a stale copy left at the old one would be as wrong as a ball
    // missing from the new one.
    EXPECT_FALSE(physics().checkSphere({20, 0, 0}, 0.2f, kAllLayers));
    EXPECT_TRUE(physics().checkSphere({20, 5, 0}, 0.2f, kAllLayers));
    world.destroy(ball);
    EXPECT_FALSE(physics().checkSphere({20, 5, 0}, 0.2f, kAllLayers));
    // Only the collider is switched off; its object stays active. The probe below runs along the
    // capsule's own axis, so it could not miss if the collider still counted.
    world.find("CapY")->get<CapsuleCollider>()->setEnabled(false);
    EXPECT_FALSE(physics().checkCapsule({40, -1, 0}, {40, 1, 0}, 0.1f, kAllLayers));
}

// The distance and normal are read only when a hit is expected; the miss cases fill them with
// zeros. The direction need not be of unit length, but length and distance are measured in world
// units along it.
struct RayProbe {
    const char* name;
    Vec3 from, dir;
    float length;
    LayerMask mask;
    QueryTriggers triggers;
    const char* expected;  // null: no hit
    float distance;
    Vec3 normal;
};

// Rays keep Bullet's answers: boxes are sharp for them, curved shapes exact.
TEST_F(PhysicsProbes, RaysMeetEachShapeWhereItsSurfaceIs) {
    Vec3 turnedFace = turn * Vec3{1, 0, 0};
    // The slanting ray covers 2 along x to the side at x = -1 and rises 0.4, staying below the top
    // at 0.5, so it travels 2 * sqrt(1.04). Off the ball's centre by 0.3, the surface is at z =
    // -sqrt(0.25 - 0.09) = -0.4: distance 2.6, normal (0.3, 0, -0.4) / 0.5. A ray that starts
    // inside the ball reports no hit.
    const RayProbe cases[] = {
        {"down onto a face", {0, 2, 0}, Vec3::down(), 3, kAllLayers, QueryTriggers::Include, "Box", 1.5f, Vec3::up()},
        {"down by a sharp corner", {0.999f, 2, 0.499f}, Vec3::down(), 3, kAllLayers, QueryTriggers::Include, "Box", 1.5f, Vec3::up()},
        {"stopping short of a face", {0, 2, 0}, Vec3::down(), 1.4f, kAllLayers, QueryTriggers::Include, nullptr, 0, {}},
        {"slanting onto a side", {-3, 0, 0}, Vec3{1, 0.2f, 0}, 5, kAllLayers, QueryTriggers::Include, "Box", 2 * std::sqrt(1.04f), Vec3::left()},
        {"onto a turned face", Vec3{10, 0, 0} + turnedFace * 3, -turnedFace, 5, kAllLayers, QueryTriggers::Include, "Turned", 2, turnedFace},
        {"at a sphere", {20, 0, -3}, Vec3::forward(), 5, kAllLayers, QueryTriggers::Include, "Ball", 2.5f, Vec3::back()},
        {"at a sphere off its centre", {20.3f, 0, -3}, Vec3::forward(), 5, kAllLayers, QueryTriggers::Include, "Ball", 2.6f, Vec3{0.6f, 0, -0.8f}},
        {"out of a sphere", {20, 0, 0}, Vec3::forward(), 5, kAllLayers, QueryTriggers::Include, nullptr, 0, {}},
        {"onto an x capsule's side", {30.5f, 2, 0}, Vec3::down(), 3, kAllLayers, QueryTriggers::Include, "CapX", 1.7f, Vec3::up()},
        {"onto an x capsule's end", {33, 0, 0}, Vec3::left(), 3, kAllLayers, QueryTriggers::Include, "CapX", 2, Vec3::right()},
        {"onto a y capsule's end", {40, 3, 0}, Vec3::down(), 3, kAllLayers, QueryTriggers::Include, "CapY", 2, Vec3::up()},
        {"onto a y capsule's side", {38, 0.2f, 0}, Vec3::right(), 3, kAllLayers, QueryTriggers::Include, "CapY", 1.7f, Vec3::left()},
        {"onto a z capsule's end", {50, 0, 3}, Vec3::back(), 3, kAllLayers, QueryTriggers::Include, "CapZ", 2, Vec3::forward()},
        {"past a z capsule", {50.31f, 3, 0}, Vec3::down(), 6, kAllLayers, QueryTriggers::Include, nullptr, 0, {}},
        {"onto a body's capsule", {62, 1, 0}, Vec3::left(), 3, kAllLayers, QueryTriggers::Include, "Unit", 1.5f, Vec3::right()},
        {"onto a body's box", {70, 3, 0}, Vec3::down(), 3, kAllLayers, QueryTriggers::Include, "Crate", 2.5f, Vec3::up()},
        {"onto a trigger", {80, 2, 0}, Vec3::down(), 3, kAllLayers, QueryTriggers::Include, "Sensor", 1.5f, Vec3::up()},
        {"through a left-out trigger", {80, 2, 0}, Vec3::down(), 3, kAllLayers, QueryTriggers::Exclude, nullptr, 0, {}},
        {"past a layer", {90, 2, 0}, Vec3::down(), 3, Layers::mask({"Default"}), QueryTriggers::Include, nullptr, 0, {}},
        {"onto a scaled box's end", {103, 0, 0}, Vec3::left(), 3, kAllLayers, QueryTriggers::Include, "Scaled", 2, Vec3::right()},
    };
    for (const RayProbe& c : cases) {
        SCOPED_TRACE(c.name);
        auto hit = physics().raycast(c.from, c.dir, c.length, c.mask, c.triggers);
        if (!c.expected) {
            // GoogleTest evaluates the streamed message only when the check fails, so hit is
            // dereferenced only if there is one.
            EXPECT_FALSE(hit) << hit->collider->object().name();
            continue;
        }
        // Has to be fatal, because the checks below dereference hit.
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider->object().name(), c.expected);
        // Bullet's ray test stops within about a millimetre of curved surfaces and corners.
        EXPECT_NEAR(hit->distance, c.distance, 2e-3f);
        // Built from the stated distance rather than the reported one, so the hit point is checked
        // independently. The slanting case's direction is about 1.02 long, and without normalizing
        // it the point would land too far along.
        Vec3 point = c.from + c.dir.normalized() * c.distance;
        EXPECT_NEAR(Vec3::distance(hit->point, point), 0, 2e-3f);
        // The dot product of two unit vectors is the cosine of the angle between them, so this
        // allows the normal to be off by about 2.6 degrees.
        EXPECT_NEAR(Vec3::dot(hit->normal, c.normal), 1, 1e-3f);
    }
}

}  // namespace

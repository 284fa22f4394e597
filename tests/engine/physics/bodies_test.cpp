#include <limits>

#include "physics_fixture.h"

using namespace sb;
using test::PhysicsWorld;
using test::Walker;

namespace {

using PhysicsBodies = PhysicsWorld;

struct RestCase {
    const char* shape;
    float expectedY;  // where the object's origin comes to rest
};
void PrintTo(const RestCase& c, std::ostream* os) { *os << c.shape; }

class PhysicsBodiesRest : public PhysicsWorld, public ::testing::WithParamInterface<RestCase> {};

TEST_P(PhysicsBodiesRest, FallsOntoFloorAndRestsAtItsExactHeight) {
    floor();
    SceneObject* o = world.create("Body");
    {
        World::BuildScope build(world);
        o->setPosition({1, 3, -2});
        o->add<PhysicsBody>()->setFreezeRotation(true, true, true);
        std::string shape = GetParam().shape;
        if (shape == "capsule") {
            auto* c = o->add<CapsuleCollider>();
            c->center = {0, 1, 0};
        } else if (shape == "sphere") {
            o->add<SphereCollider>()->radius = 0.25f;
        } else {
            auto* b = o->add<BoxCollider>();
            b->size = {1, 0.6f, 1};
            b->center = {0, 0.3f, 0};
        }
    }
    steps(150);
    EXPECT_NEAR(o->position().y, GetParam().expectedY, 0.005f);
    EXPECT_NEAR(o->position().x, 1, 1e-3f);
    EXPECT_NEAR(o->position().z, -2, 1e-3f);
    EXPECT_NEAR(o->get<PhysicsBody>()->velocity().y, 0, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(PhysicsShapes, PhysicsBodiesRest,
                         ::testing::Values(RestCase{"capsule", 0}, RestCase{"sphere", 0.25f}, RestCase{"box", 0}));

// Capsules and boxes meet at their surfaces whichever of the two is the body, on a turned
// box too, and a capsule started deep inside a box is pushed out of its top.
TEST_F(PhysicsBodies, CapsulesAndBoxesRestOnEachOther) {
    floor()->object().setRotation(Quat::euler(0, 30, 0));
    SceneObject* standing = unit("Standing", {3, 0.5f, 1});
    SceneObject* sunk = unit("Sunk", {-3, -0.8f, 1});
    SceneObject* logObject = world.create("Log");
    logObject->setPosition({0, 0.3f, -5});
    auto* log = logObject->add<CapsuleCollider>();
    log->radius = 0.3f;
    log->height = 3;
    log->direction = CapsuleAxis::X;
    SceneObject* crate = &box("Crate", {0, 2, -5}, {1, 0.6f, 1})->object();
    {
        World::BuildScope build(world);
        crate->get<BoxCollider>()->center = {0, 0.3f, 0};
        crate->add<PhysicsBody>()->setFreezeRotation(true, true, true);
    }
    steps(150);
    EXPECT_NEAR(standing->position().y, 0, 0.005f);
    EXPECT_NEAR(sunk->position().y, 0, 0.005f);
    EXPECT_NEAR(crate->position().y, 0.6f, 0.005f);
    EXPECT_NEAR(crate->position().x, 0, 1e-3f);
}

TEST_F(PhysicsBodies, VelocitySetEveryStepGivesThatDisplacement) {
    floor();
    SceneObject* u = unit("Walker", {0, 0, 0});
    u->add<Walker>()->velocity = {3, 0, -1.5f};
    steps(50);  // one second
    EXPECT_NEAR(u->position().x, 3, 1e-3f);
    EXPECT_NEAR(u->position().z, -1.5f, 1e-3f);
    EXPECT_NEAR(u->position().y, 0, 0.005f);
}

TEST_F(PhysicsBodies, ObjectMovedByCodeIsWhereTheNextStepStarts) {
    SceneObject* u = unit("Unit", {0, 5, 0}, "Player", false);
    auto* body = u->get<PhysicsBody>();
    body->setVelocity({1, 0, 0});
    steps(1);
    EXPECT_NEAR(u->position().x, 0.02f, 1e-5f);
    u->setPosition({10, 2, 3});  // as root motion does between steps
    steps(1);
    EXPECT_NEAR(u->position().x, 10.02f, 1e-5f);
    EXPECT_NEAR(u->position().y, 2, 1e-5f);
    EXPECT_NEAR(u->position().z, 3, 1e-5f);
    EXPECT_NEAR(body->velocity().x, 1, 1e-5f);  // a move keeps the velocity
}

TEST_F(PhysicsBodies, GravityFollowsWorldAndBodySettings) {
    SceneObject* falling = unit("Falling", {0, 10, 0});
    SceneObject* floating = unit("Floating", {5, 10, 0}, "Player", false);
    SceneObject* pinned = unit("Pinned", {10, 10, 0});
    pinned->get<PhysicsBody>()->isKinematic = true;
    pinned->get<PhysicsBody>()->setVelocity({4, 0, 0});
    EXPECT_EQ(physics().gravity(), Vec3(0, -9.81f, 0));
    steps(50);
    // Velocity first, then position: the drop after n steps is g dt² n (n + 1) / 2.
    EXPECT_NEAR(falling->position().y, 10 - 9.81f * 0.51f, 1e-3f);
    EXPECT_NEAR(falling->get<PhysicsBody>()->velocity().y, -9.81f, 1e-3f);
    EXPECT_EQ(floating->position(), Vec3(5, 10, 0));
    EXPECT_EQ(pinned->position(), Vec3(10, 10, 0));

    physics().setGravity({0, 2, 0});
    falling->get<PhysicsBody>()->setVelocity({});
    steps(50);
    EXPECT_NEAR(falling->get<PhysicsBody>()->velocity().y, 2, 1e-3f);
    EXPECT_EQ(floating->position(), Vec3(5, 10, 0));
}

TEST_F(PhysicsBodies, DragSlowsABodyDown) {
    SceneObject* u = unit("Unit", {0, 5, 0}, "Player", false);
    auto* body = u->get<PhysicsBody>();
    body->drag = 5;
    body->setVelocity({10, 0, 0});
    steps(10);
    EXPECT_NEAR(body->velocity().x, 10 / std::pow(1.1f, 10.0f), 1e-3f);
}

// A capsule landing on the floor's edge topples unless its rotation is frozen.
TEST_F(PhysicsBodies, FrozenRotationKeepsAUnitUpright) {
    floor({2, 1, 2});
    for (bool frozen : {false, true}) {
        SceneObject* u = unit(frozen ? "Frozen" : "Free", {1.2f, 0.5f, frozen ? 0.5f : -0.5f});
        u->get<PhysicsBody>()->setFreezeRotation(frozen, false, frozen);
    }
    steps(60);
    EXPECT_EQ(world.find("Frozen")->rotation(), Quat::identity());
    EXPECT_GT(Quat::angle(world.find("Free")->rotation(), Quat::identity()), 10.0f);
}

// Freezing and freeing a standing unit's rotation leaves it standing where it was.
TEST_F(PhysicsBodies, ChangingTheFreezeKeepsTheUnitInPlace) {
    floor();
    SceneObject* u = unit("Unit", {1, 0, 2});
    steps(10);
    for (bool frozen : {false, true, false, true}) {
        u->get<PhysicsBody>()->setFreezeRotation(frozen, frozen, frozen);
        steps(5);
        EXPECT_NEAR(Vec3::distance(u->position(), {1, 0, 2}), 0, 0.005f) << (frozen ? "frozen" : "free");
        EXPECT_EQ(names(physics().overlapSphere({1, 1, 2}, 0.1f, Layers::mask({"Player"}))), std::vector<std::string>{"Unit"});
    }
}

TEST_F(PhysicsBodies, VelocityIsKeptWhileTheBodyIsOff) {
    SceneObject* u = unit("Unit", {0, 5, 0}, "Player", false);
    auto* body = u->get<PhysicsBody>();
    body->setVelocity({2, 0, 0});
    u->setActive(false);
    steps(10);
    EXPECT_EQ(u->position(), Vec3(0, 5, 0));
    EXPECT_EQ(body->velocity(), Vec3(2, 0, 0));
    u->setActive(true);
    steps(10);
    EXPECT_NEAR(u->position().x, 0.4f, 1e-4f);
}

TEST_F(PhysicsBodies, BodyAddedAfterItsColliderTakesItOver) {
    floor();
    SceneObject* o = world.create("Late");
    o->setPosition({0, 2, 0});
    o->add<SphereCollider>();
    steps(10);
    EXPECT_EQ(o->position(), Vec3(0, 2, 0));  // static so far
    o->add<PhysicsBody>();
    steps(100);
    EXPECT_NEAR(o->position().y, 0.5f, 0.005f);
    // Without its body the collider stays where it is, as a static one.
    o->get<PhysicsBody>()->setEnabled(false);
    steps(10);
    EXPECT_NEAR(o->position().y, 0.5f, 0.005f);
    EXPECT_EQ(names(physics().overlapSphere({0, 0.5f, 0}, 0.1f, Layers::mask({"Default"}))),
              std::vector<std::string>{"Late"});
}

// A hit box on a unit's child rides along and neither pushes nor stops its own unit.
TEST_F(PhysicsBodies, ColliderBelowABodyRidesAlongWithoutTouchingIt) {
    floor();
    SceneObject* u = unit("Unit", {0, 0, 0});
    u->add<Walker>()->velocity = {2, 0, 0};
    SceneObject* hand = world.create("Hand", u);
    hand->setLocalPosition({0.3f, 1, 0});
    hand->add<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    steps(50);
    EXPECT_NEAR(u->position().x, 2, 1e-3f);
    EXPECT_NEAR(u->position().y, 0, 0.005f);
    EXPECT_EQ(hand->get<BoxCollider>()->attachedBody(), u->get<PhysicsBody>());
    EXPECT_EQ(names(physics().overlapSphere({2.3f, 1, 0}, 0.1f, Layers::mask({"Default"}))), std::vector<std::string>{"Hand"});

    // Taken out of the unit, it is a static collider of its own that stops it.
    hand->setParent(nullptr);
    u->setPosition({0, 0, 0});
    steps(50);
    EXPECT_NEAR(u->position().x, 2.3f - 0.25f - 0.5f, 0.02f);
}

// A kinematic body carried by a moving one goes where its parent went, each step.
TEST_F(PhysicsBodies, BodyBelowAMovingBodyIsCarriedAlong) {
    SceneObject* cart = unit("Cart", {0, 0, 0}, "Player", false);
    cart->add<Walker>()->velocity = {2, 0, 0};
    SceneObject* crate = world.create("Crate", cart);
    crate->setLocalPosition({0, 3, 0});
    crate->add<BoxCollider>();
    crate->add<PhysicsBody>()->isKinematic = true;
    steps(25);
    EXPECT_NEAR(cart->position().x, 1, 1e-3f);
    EXPECT_EQ(names(physics().overlapSphere({1, 3, 0}, 0.1f, Layers::mask({"Default"}))), std::vector<std::string>{"Crate"});
    EXPECT_TRUE(physics().overlapSphere({0, 3, 0}, 0.1f, Layers::mask({"Default"})).empty());
}

TEST_F(PhysicsBodies, BadSettingsAreReportedAndReplaced) {
    LogCapture log;
    SceneObject* o = world.create("Odd");
    {
        World::BuildScope build(world);
        o->setPosition({0, 5, 0});
        o->add<PhysicsBody>()->mass = 0;
        o->add<SphereCollider>()->radius = -1;
        o->add<CapsuleCollider>()->radius = 0;
    }
    steps(5);
    EXPECT_TRUE(log.containsError("PhysicsBody on 'Odd': mass must be above 0, not 0; using 1"));
    EXPECT_TRUE(log.containsError("SphereCollider on 'Odd': radius must be above 0, not -1"));
    EXPECT_TRUE(log.containsError("CapsuleCollider on 'Odd': radius must be above 0, not 0"));
    EXPECT_LT(o->position().y, 5);  // still a moving body

    float nan = std::numeric_limits<float>::quiet_NaN();
    o->get<PhysicsBody>()->setVelocity({nan, 0, 0});
    EXPECT_TRUE(log.containsError("PhysicsBody on 'Odd': velocity (nan, 0, 0) ignored"));
    EXPECT_TRUE(physics().overlapSphere({nan, 0, 0}, 1).empty());
    EXPECT_FALSE(physics().raycast({0, 10, 0}, Vec3::down(), nan));
    steps(1);
    EXPECT_TRUE(std::isfinite(o->position().x));
}

}  // namespace

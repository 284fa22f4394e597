// The physics world resyncs only what changed: each way a static collider can change
// must still reach Bullet by the next step or query.
#include <functional>
#include <optional>

#include "physics_fixture.h"

using namespace sb;
using test::PhysicsWorld;

namespace {

using PhysicsChangeSync = PhysicsWorld;

// A unit crate on "Environment" at x = 3 under a holder at the origin, a body off to the
// side, and a ray along +x that sees only the environment's solids.
struct Scene {
    SceneObject* holder;
    SceneObject* crate;
    BoxCollider* box;
    SceneObject* cart;
};

struct ChangeCase {
    const char* name;
    std::function<void(Scene&)> change;
    bool stepFirst;             // fields reach Bullet at the step; placements at once
    std::optional<float> hitAt;  // the ray's distance to the crate, none when it misses
};

TEST_F(PhysicsChangeSync, EveryChangeToAStaticColliderReachesTheNextStepOrQuery) {
    const ChangeCase cases[] = {
        {"moved by code", [](Scene& s) { s.crate->setPosition({6, 0, 0}); }, false, 5.5f},
        {"its parent moved", [](Scene& s) { s.holder->setPosition({2, 0, 0}); }, false, 4.5f},
        {"its parent scaled", [](Scene& s) { s.holder->setLocalScale({3, 1, 1}); }, true, 7.5f},
        {"layer changed", [](Scene& s) { s.crate->setLayer("Default"); }, false, std::nullopt},
        {"size changed", [](Scene& s) { s.box->size = {3, 1, 1}; }, true, 1.5f},
        {"centre changed", [](Scene& s) { s.box->center = {1, 0, 0}; }, true, 3.5f},
        {"made a trigger", [](Scene& s) { s.box->isTrigger = true; }, true, std::nullopt},
        // It now rides with the body, which moves 1 in the step.
        {"re-parented under a body", [](Scene& s) { s.crate->setParent(s.cart); }, true, 3.5f},
        {"deactivated", [](Scene& s) { s.crate->setActive(false); }, false, std::nullopt},
        {"moved while inactive, then activated",
         [](Scene& s) {
             s.crate->setActive(false);
             s.crate->setPosition({6, 0, 0});
             s.crate->setActive(true);
         },
         false, 5.5f},
        {"moved, then destroyed", [](Scene& s) {
             s.crate->setPosition({6, 0, 0});
             s.crate->world().destroyImmediate(s.crate);
         },
         false, std::nullopt},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        w.time().fixedDeltaTime = kStep;
        Scene s;
        s.holder = w.create("Holder");
        s.crate = w.create("Crate", s.holder);
        s.crate->setLayer("Environment");
        s.crate->setLocalPosition({3, 0, 0});
        s.box = s.crate->add<BoxCollider>();
        s.cart = w.create("Cart");
        s.cart->setPosition({0, 10, 0});
        auto* body = s.cart->add<PhysicsBody>();
        body->useGravity = false;
        body->setVelocity({1 / kStep, 0, 0});
        Physics& p = Physics::of(w);
        auto distance = [&]() -> std::optional<float> {
            auto hit = p.raycast({0, 0, 0}, Vec3::right(), 20, Layers::mask({"Environment"}), QueryTriggers::Exclude);
            if (!hit) return std::nullopt;
            return hit->distance;
        };
        std::optional<float> before = distance();
        ASSERT_TRUE(before);
        EXPECT_NEAR(*before, 2.5f, 1e-3f);
        w.runFrames(2, kStep);  // the crate has been looked at and left alone

        c.change(s);
        if (c.stepFirst) w.runFrames(1, kStep);
        std::optional<float> got = distance();
        ASSERT_EQ(got.has_value(), c.hitAt.has_value());
        if (got) {
            EXPECT_NEAR(*got, *c.hitAt, 1e-3f);
        }
    }
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/input/active_device.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "tests/game/frame/input_test_support.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Box {
    sb::Vec3 min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    sb::Vec3 max = -min;
    void add(sb::Vec3 p) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
    // How deep the two boxes reach into each other; negative when apart.
    float overlap(const Box& o) const {
        return std::min({std::min(max.x, o.max.x) - std::max(min.x, o.min.x), std::min(max.y, o.max.y) - std::max(min.y, o.min.y),
                         std::min(max.z, o.max.z) - std::max(min.z, o.min.z)});
    }
};

// What is drawn of an object and its children, a box around each mesh in the world.
std::vector<Box> drawn(const sb::SceneObject& o) {
    std::vector<Box> boxes;
    for (const sb::MeshRenderer* r : o.getAllInChildren<sb::MeshRenderer>())
        if (const sb::Mesh* m = r->meshData()) {
            Box& b = boxes.emplace_back();
            for (sb::Vec3 p : m->positions) b.add(r->object().transformPoint(p));
        }
    return boxes;
}

Box capsuleBox(const sb::SceneObject& player) {
    const auto* c = player.get<sb::CapsuleCollider>();
    const sb::Vec3 centre = player.transformPoint(c->center);
    const sb::Vec3 half{c->radius, c->height / 2, c->radius};
    Box b;
    b.add(centre - half);
    b.add(centre + half);
    return b;
}

// The player runs to each end of the street and, near it, keeps jumping at one of
// several rhythms (so some jump starts right at the end). All along, its capsule must
// stay out of what bars the way there as it is drawn (the road-works barrier at the far
// end, toward -x, screen right; the brick wall at the start) and it must get close.
TEST(StreetEnds, ThePlayerStopsBeforeWhatIsDrawnAcrossTheWayAtEitherEnd) {
    struct End { const char* what; sb::Key key; const char* blocker; };
    for (const End& end : {End{"far end", sb::Key::RightArrow, "Level01_Street/Barrier"},
                           End{"start", sb::Key::LeftArrow, "Level01_Street/WallLeft"}}) {
        for (float hopEvery : {0.0f, 0.3f, 0.37f, 0.45f, 0.6f, 0.9f}) {
            SCOPED_TRACE(testing::Message() << end.what << ", a jump every " << hopEvery << " s");
            sb::World world;
            inputtest::Feed& feed = inputtest::attachFeed(world);
            sb::ActiveDevice::install(world, sb::InputDevice::Keyboard);
            ASSERT_TRUE(sb::SceneManager::of(world).loadSceneNow("01_Game"));
            world.frame(kFrame);
            // The street's fight would be in the way: its enemies, and the walls that
            // close each wave's area until it is cleared.
            sb::SceneObject* fight = world.find("Level01_Street/Enemies");
            ASSERT_NE(fight, nullptr);
            fight->setActive(false);
            const sb::SceneObject* blocker = world.find(end.blocker);
            ASSERT_NE(blocker, nullptr);
            const std::vector<Box> blocking = drawn(*blocker);
            ASSERT_FALSE(blocking.empty());
            auto players = world.findWithTag("Player");
            ASSERT_EQ(players.size(), 1u);
            const sb::SceneObject* player = players[0];

            // Across the way in x, however high or deep.
            auto distance = [&] {
                const Box c = capsuleBox(*player);
                float d = std::numeric_limits<float>::max();
                for (const Box& b : blocking)
                    d = std::min(d, end.key == sb::Key::RightArrow ? c.min.x - b.max.x : b.min.x - c.max.x);
                return d;
            };
            auto reach = [&] {
                const Box c = capsuleBox(*player);
                float r = std::numeric_limits<float>::lowest();
                for (const Box& b : blocking) r = std::max(r, c.overlap(b));
                return r;
            };

            feed.down(sb::Key::LeftShift);
            feed.down(end.key);
            float deepest = std::numeric_limits<float>::lowest();
            const int hop = std::max(1, int(hopEvery / kFrame));
            for (int i = 0, hopping = 0; i < 60 * 20 && hopping < 60 * 4; ++i) {
                if (hopping > 0 || distance() < 2.5f) {
                    if (hopEvery > 0 && hopping % hop == 0) feed.tap(sb::Key::Space);
                    ++hopping;
                }
                world.frame(kFrame);
                deepest = std::max(deepest, reach());
            }
            // Touching is not reaching in; a body pressed against a collider sinks a
            // little into it (the physics' contact margin).
            EXPECT_LT(deepest, 0.03f) << "the capsule reached into the drawing; player at x = " << player->position().x;
            const float left = distance();
            EXPECT_GE(left, -0.03f) << "beyond the end; player at x = " << player->position().x;
            EXPECT_LT(left, 0.5f) << "stopped short of the end; player at x = " << player->position().x;
        }
    }
}

}  // namespace

// A fighter shoved against the front or back edge of the play depth still walks along
// it: the edge runs beside him, it is not a wall ahead.
TEST(StreetEnds, APlayerPressedAgainstTheEdgeOfTheDepthWalksAlongIt) {
    for (sb::Key edge : {sb::Key::DownArrow, sb::Key::UpArrow}) {
        SCOPED_TRACE(edge == sb::Key::DownArrow ? "front edge" : "back edge");
        sb::World world;
        inputtest::Feed& feed = inputtest::attachFeed(world);
        sb::ActiveDevice::install(world, sb::InputDevice::Keyboard);
        ASSERT_TRUE(sb::SceneManager::of(world).loadSceneNow("01_Game"));
        world.frame(kFrame);
        world.find("Level01_Street/Enemies")->setActive(false);
        sb::SceneObject* player = world.findWithTag("Player").at(0);
        feed.down(edge);  // walk into the edge and stay pressed against it
        world.runSeconds(4.0f, kFrame);
        const float z = player->position().z;
        feed.down(sb::Key::RightArrow);
        const float x = player->position().x;
        world.runSeconds(1.0f, kFrame);
        EXPECT_LT(player->position().x, x - 1.0f) << "stuck at z " << z;
        EXPECT_NEAR(player->position().z, z, 0.05f);
    }
}

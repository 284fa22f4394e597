#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"

using namespace sb;

namespace {

// A camera at the origin looking along +z (60 degrees high, 1280x720, clip 0.3 to 1000)
// and one part placed as the case says.
struct CullCase {
    const char* name;
    Vec3 position;
    Vec3 scale;
    bool shown;
};
void PrintTo(const CullCase& c, std::ostream* os) { *os << c.name; }

class Culling : public testing::TestWithParam<CullCase> {};

TEST_P(Culling, KeepsWhatReachesIntoTheViewAndDropsWhatLiesWhollyOutside) {
    const CullCase& c = GetParam();
    World w;
    w.create("Camera")->add<Camera>();
    SceneObject* part = w.create("Part");
    part->setPosition(c.position);
    part->setLocalScale(c.scale);
    part->add<MeshRenderer>();
    w.frame(1.0f / 60);
    const RenderStats& s = Renderer::of(w).stats();
    EXPECT_EQ(s.meshes, c.shown ? 1 : 0);
    EXPECT_EQ(s.culled, c.shown ? 0 : 1);
    EXPECT_EQ(s.drawCalls, c.shown ? 1 : 0);
    // Left out of the view's batches, yet still listed for a shadow it may throw.
    const RenderFrame& f = Renderer::of(w).buildFrame();
    ASSERT_EQ(f.opaque.size(), 1u);
    EXPECT_EQ(f.opaqueBatches.size(), c.shown ? 1u : 0u);
}

// At depth 5 the view reaches 5.13 to each side and 2.89 up and down.
INSTANTIATE_TEST_SUITE_P(
    Parts, Culling,
    testing::Values(CullCase{"ahead", {0, 0, 5}, {1, 1, 1}, true},
                    CullCase{"behind", {0, 0, -5}, {1, 1, 1}, false},
                    CullCase{"beyond the far plane", {0, 0, 1002}, {1, 1, 1}, false},
                    CullCase{"across the right edge", {5.5f, 0, 5}, {1, 1, 1}, true},
                    CullCase{"just past the right edge", {6.3f, 0, 5}, {1, 1, 1}, false},
                    CullCase{"just past the left edge", {-6.3f, 0, 5}, {1, 1, 1}, false},
                    CullCase{"just above the top edge", {0, 3.9f, 5}, {1, 1, 1}, false},
                    CullCase{"its centre above, its length reaching down into view", {0, 12, 5}, {0.2f, 20, 0.2f}, true},
                    CullCase{"between the camera and the near plane", {0, 0, 0.1f}, {0.1f, 0.1f, 0.1f}, false},
                    CullCase{"through the near plane", {0, 0, 0.4f}, {1, 1, 1}, true}),
    [](const testing::TestParamInfo<CullCase>& i) {
        std::string n;
        for (const char* p = i.param.name; *p; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return n;
    });

TEST(Culling, FollowsTheCameraAndTheDrawnPlacementOfParents) {
    World w;
    SceneObject* cam = w.create("Camera");
    cam->add<Camera>();
    SceneObject* unit = w.create("Unit");
    unit->setPosition({0, 0, 5});
    SceneObject* arm = w.create("Arm", unit);
    arm->setLocalPosition({0.5f, 0, 0});
    arm->add<MeshRenderer>();
    Renderer& r = Renderer::of(w);
    w.frame(1.0f / 60);
    EXPECT_EQ(r.stats().meshes, 1);
    // The parent is drawn 20 units aside (as bodies are between physics steps): out of view.
    unit->setDrawOffset({{20, 0, 0}, Quat::identity()});
    w.frame(1.0f / 60);
    EXPECT_EQ(r.stats().meshes, 0);
    EXPECT_EQ(r.stats().culled, 1);
    // The camera turns to it.
    cam->lookAt({20.5f, 0, 5});
    w.frame(1.0f / 60);
    EXPECT_EQ(r.stats().meshes, 1);
    EXPECT_EQ(r.stats().culled, 0);
}

}  // namespace

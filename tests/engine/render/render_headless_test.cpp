/*
 * Checks the parts of the renderer that need no window: what it records for a frame, which camera
 * and quality it settles on, and the geometry, materials, pictures, fonts and overlay quads it
 * would hand to GL. Tests build a World or an Overlay, change it and read back counts, lists and
 * values, never drawn pixels. The Renderer is fetched from its World and records frames as the
 * world runs, while an Overlay can stand alone once beginFrame has given it a size. Bad input is
 * checked through returned error texts or a LogCapture that must exist before the call that logs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/picture_sprite.h"
#include "engine/render/renderer.h"

using namespace sb;

namespace {

// With no material given the shape still records, as an opaque item. The returned pointer is good
// only until the object is destroyed.
MeshRenderer* addShape(World& w, Vec3 at, std::shared_ptr<Material> shared = nullptr) {
    SceneObject* o = w.create("Shape");
    o->setPosition(at);
    auto* r = o->add<MeshRenderer>();
    r->sharedMaterial = std::move(shared);
    return r;
}

TEST(RenderRecording, CountsOnlyEnabledRenderersAndTheirDrawCalls) {
    World w;
    w.create("Camera")->add<Camera>();
    std::vector<MeshRenderer*> rs;
    for (int i = 0; i < 4; ++i) rs.push_back(addShape(w, {float(i), 0, 5}));
    Renderer& r = Renderer::of(w);
    EXPECT_EQ(r.activeMeshRenderers(), 4u);
    // Three ways to leave the count: the component switched off, its object made inactive, and the
    // object destroyed.
    rs[1]->setEnabled(false);
    rs[2]->object().setActive(false);
    w.destroy(&rs[3]->object());  // gone at the end of the frame
    // Destruction takes effect at the end of the first frame, so the stats read below come from a
    // second frame that began without that object.
    w.runFrames(2);
    EXPECT_EQ(r.activeMeshRenderers(), 1u);
    EXPECT_EQ(r.stats().meshes, 1);
    EXPECT_EQ(r.stats().drawCalls, 1);
    // One box: six faces of two triangles.
    EXPECT_EQ(r.stats().triangles, 12);
    rs[1]->setEnabled(true);
    w.frame(1.0f / 60);
    EXPECT_EQ(r.stats().meshes, 2);
    EXPECT_TRUE(r.headless());
}

TEST(RenderRecording, APinnedQualityHoldsWhateverTheSettingsAskLater) {
    World w;
    Renderer& r = Renderer::of(w);
    // Once pinned, setQuality no longer moves the preset; index 2 is the one named "High".
    r.pinQuality(2);
    r.setQuality(0);
    EXPECT_EQ(r.quality(), 2);
    EXPECT_STREQ(r.preset().name, "High");
}

TEST(RenderRecording, CaptureWithoutAWindowFailsWithAReason) {
    World w;
    Picture img;
    std::string err;
    EXPECT_FALSE(Renderer::of(w).capture(2, img, err));
    EXPECT_NE(err.find("needs a window"), std::string::npos) << err;
    // A scale of 0 is refused with its own reason, even though the window is missing here too.
    EXPECT_FALSE(Renderer::of(w).capture(0, img, err));
    EXPECT_NE(err.find("scale"), std::string::npos) << err;
}

// The sorting order is compared first and the distance only among equals. Order 0 gives depth 9
// and then 2, far to near, and order 1 comes after both. The camera stands at the origin looking
// along +z, so a shape's view depth is simply its z.
TEST(RenderRecording, TransparentItemsGoFarToNearWithinTheirSortingOrder) {
    World w;
    w.create("Camera")->add<Camera>();
    auto glass = std::make_shared<Material>();
    glass->blend = BlendMode::Transparent;
    MeshRenderer* nearOne = addShape(w, {0, 0, 2}, glass);
    MeshRenderer* farOne = addShape(w, {0, 0, 9}, glass);
    MeshRenderer* onTop = addShape(w, {0, 0, 1}, glass);
    onTop->sortingOrder = 1;
    // The shape without the glass material must land in the opaque list and leave the transparent
    // one at three.
    addShape(w, {0, 0, 4});
    RenderFrame f = Renderer::of(w).buildFrame();
    ASSERT_EQ(f.transparent.size(), 3u);
    EXPECT_EQ(f.opaque.size(), 1u);
    EXPECT_NEAR(f.transparent[0].viewDepth, 9, 1e-4);
    EXPECT_NEAR(f.transparent[1].viewDepth, 2, 1e-4);
    EXPECT_NEAR(f.transparent[2].viewDepth, 1, 1e-4);
    (void)nearOne;
    (void)farOne;
}

TEST(RenderMaterial, OwnCopyLeavesTheSharedMaterialAndOthersAlone) {
    World w;
    auto shared = std::make_shared<Material>();
    shared->color = {0.5f, 0.5f, 0.5f, 1};
    MeshRenderer* a = addShape(w, {}, shared);
    MeshRenderer* b = addShape(w, {}, shared);
    // The first call to material() gives this renderer its own copy, and later calls return that
    // same object.
    Material& own = a->material();
    own.color = {1, 0, 0, 1};
    own.setTextureOffset("_MainTex", {0.25f, 0});
    EXPECT_EQ(&a->material(), &own) << "the copy is made once";
    EXPECT_TRUE(a->hasOwnMaterial());
    EXPECT_EQ(shared->color, (Color{0.5f, 0.5f, 0.5f, 1}));
    // Read through currentMaterial(), since material() would give b a copy of its own.
    EXPECT_EQ(b->currentMaterial().color, shared->color);
    EXPECT_EQ(shared->mainTextureOffset, Vec2{});
    EXPECT_EQ(own.textureOffset("_MainTex"), (Vec2{0.25f, 0}));

    LogCapture log;
    // An unknown texture name is reported as an error and must not fall through to the main
    // texture's offset.
    own.setTextureOffset("_BumpMap", {1, 1});
    EXPECT_TRUE(log.containsError("'_BumpMap'"));
    EXPECT_EQ(own.mainTextureOffset, (Vec2{0.25f, 0}));
}

TEST(RenderQuality, PresetsRiseWithTheIndexAndBadIndicesAreClamped) {
    World w;
    Renderer& r = Renderer::of(w);
    auto presets = qualityPresets();
    ASSERT_EQ(presets.size(), 3u);
    EXPECT_FALSE(presets[0].shadows);
    EXPECT_TRUE(presets[1].shadows && presets[2].shadows);
    EXPECT_LE(presets[0].particleAmount, presets[1].particleAmount);
    EXPECT_LE(presets[1].particleAmount, presets[2].particleAmount);
    EXPECT_LE(presets[0].renderScale, presets[2].renderScale);
    r.setQuality(2);
    EXPECT_EQ(r.quality(), 2);
    LogCapture log;
    // An index past the end lands on the last preset and a negative one on the first. Each logs an
    // error, which makes the two counted below; the valid call came before the capture began.
    r.setQuality(7);
    EXPECT_EQ(r.quality(), 2);
    r.setQuality(-1);
    EXPECT_EQ(r.quality(), 0);
    EXPECT_EQ(log.errors().size(), 2u);
}

TEST(RenderCamera, TheMainCameraFollowsTagsDepthsAndHierarchyOrderAsCamerasComeAndGo) {
    World w;
    // The depth is set after the camera has joined the world, so the choice of main camera cannot
    // rest on the value it had when added.
    auto camera = [&w](const char* name, bool tagged, float depth) {
        SceneObject* o = w.create(name);
        if (tagged) o->setTag("MainCamera");
        Camera* c = o->add<Camera>();
        c->depth = depth;
        return c;
    };
    EXPECT_EQ(Camera::main(w), nullptr);
    Camera* a = camera("A", false, 0);
    Camera* b = camera("B", false, 0);
    EXPECT_EQ(Camera::main(w), a) << "untagged: the first in the hierarchy";
    Camera* low = camera("Low", true, 1);
    Camera* high = camera("High", true, 5);
    // Tagged cameras come before untagged ones, and among them the greater depth wins, 5 over 1.
    EXPECT_EQ(Camera::main(w), high);
    high->depth = 0;  // read when asked
    EXPECT_EQ(Camera::main(w), low);
    low->setEnabled(false);
    high->setEnabled(false);
    a->setEnabled(false);
    // B is the only camera still enabled, so the missing tag no longer matters.
    EXPECT_EQ(Camera::main(w), b);
    // Enabled again in the other order, equal depths: still the hierarchy's first.
    high->depth = 1;
    high->setEnabled(true);
    low->setEnabled(true);
    EXPECT_EQ(Camera::main(w), low);
    // An inactive object takes its camera out of the choice just as disabling the camera does.
    low->object().setActive(false);
    EXPECT_EQ(Camera::main(w), high);
    w.destroyImmediate(&high->object());
    a->setEnabled(true);
    EXPECT_EQ(Camera::main(w), a);
}

TEST(RenderCamera, MainCameraIsTheTaggedOneAndScreenRightIsLocalRight) {
    World w;
    Camera* plain = w.create("A")->add<Camera>();
    EXPECT_EQ(Camera::main(w), plain);
    SceneObject* o = w.create("B");
    o->setTag("MainCamera");
    Camera* tagged = o->add<Camera>();
    // The tag wins although A came first and neither depth was changed.
    EXPECT_EQ(Camera::main(w), tagged);
    tagged->setEnabled(false);
    EXPECT_EQ(Camera::main(w), plain);

    // Turned to look along world -z, world -x lies on screen right.
    plain->object().setRotation(Quat::lookRotation({0, 0, -1}));
    // Expected right of the centre of a 200x100 screen, whose middle is (100, 50). The z that
    // comes back is the distance in front of the camera, here 5.
    Vec3 p = plain->worldToScreenPoint({-1, 0, -5}, 200, 100);
    EXPECT_GT(p.x, 100);
    EXPECT_NEAR(p.y, 50, 1e-3);
    EXPECT_NEAR(p.z, 5, 1e-4);
    EXPECT_LT(plain->worldToScreenPoint({0, 1, -5}, 200, 100).y, 50) << "up is up on screen";
}

// One shape and what its mesh must satisfy. Closed shapes surround the origin; for open ones
// "outward" can only mean the side their normals point to.
struct PrimitiveCase {
    PrimitiveType type;
    bool closed;
    Vec3 extent;  // half sizes
};
// GoogleTest finds this by its name and argument type and prints the shape's number in place of
// the struct's raw bytes.
void PrintTo(const PrimitiveCase& c, std::ostream* os) { *os << int(c.type); }

class RenderPrimitive : public testing::TestWithParam<PrimitiveCase> {};

TEST_P(RenderPrimitive, FacesPointOutwardAndFitTheirSize) {
    const PrimitiveCase& c = GetParam();
    auto m = Mesh::primitive(c.type);
    ASSERT_GT(m->triangleCount(), 0u);
    ASSERT_EQ(m->normals.size(), m->positions.size());
    ASSERT_EQ(m->uvs.size(), m->positions.size());
    Vec3 hi;
    // Keeps the largest distance from the origin on each axis, which equals the half size only
    // because the shapes are centred there.
    for (const Vec3& p : m->positions) hi = {std::max(hi.x, std::fabs(p.x)), std::max(hi.y, std::fabs(p.y)), std::max(hi.z, std::fabs(p.z))};
    EXPECT_NEAR(hi.x, c.extent.x, 1e-4);
    EXPECT_NEAR(hi.y, c.extent.y, 1e-4);
    EXPECT_NEAR(hi.z, c.extent.z, 1e-4);
    for (size_t t = 0; t < m->indices.size(); t += 3) {
        Vec3 a = m->positions[m->indices[t]], b = m->positions[m->indices[t + 1]], d = m->positions[m->indices[t + 2]];
        // The corner order decides which way this points, so it tests the winding of the indices,
        // not just the positions. Its length is zero when two corners coincide or all three lie on
        // one line.
        Vec3 n = Vec3::cross(b - a, d - a);
        ASSERT_GT(n.length(), 0) << "degenerate triangle " << t / 3;
        Vec3 centre = (a + b + d) / 3;
        // A flat shape's triangles have centres within its own plane, at right angles to the face
        // normal, so the dot product with the centre would be 0 and say nothing.
        Vec3 outward = c.closed ? centre : m->normals[m->indices[t]];
        // Convex shapes around the origin: every face looks away from it.
        ASSERT_GT(Vec3::dot(n, outward), 0) << "triangle " << t / 3 << " faces inward";
        ASSERT_GT(Vec3::dot(n, m->normals[m->indices[t]]), 0) << "triangle " << t / 3 << " disagrees with its normal";
    }
    for (const Vec3& n : m->normals) ASSERT_NEAR(n.length(), 1, 1e-4);
}

// Extents are half sizes: the capsule is 2 high and 1 wide, the plane measures 10 by 10 and lies
// flat, and the quad stands upright in x and y.
INSTANTIATE_TEST_SUITE_P(RenderShapes, RenderPrimitive,
                         testing::Values(PrimitiveCase{PrimitiveType::Box, true, {0.5f, 0.5f, 0.5f}},
                                         PrimitiveCase{PrimitiveType::Sphere, true, {0.5f, 0.5f, 0.5f}},
                                         PrimitiveCase{PrimitiveType::Capsule, true, {0.5f, 1, 0.5f}},
                                         PrimitiveCase{PrimitiveType::Cylinder, true, {0.5f, 0.5f, 0.5f}},
                                         PrimitiveCase{PrimitiveType::Plane, false, {5, 0, 5}},
                                         PrimitiveCase{PrimitiveType::Quad, false, {0.5f, 0.5f, 0}}));

TEST(RenderAssets, PicturesAndFontsLoadOrNameTheBadFile) {
    auto dir = std::filesystem::temp_directory_path();
    std::string png = (dir / "render_assets_ok.png").string(), bad = (dir / "render_assets_bad.png").string();
    Picture img(3, 2, PixelFormat::RGB8);
    img.pixels().assign(3 * 2 * 3, 0);
    // Pixel (1, 1) in rows of 3 is number 1 * 3 + 1 = 4, at three bytes each. After loading, the
    // same pixel is found at 4 * 4, because textures hold four bytes per pixel.
    img.pixels()[4 * 3] = 255;  // (1, 1) red
    std::string err;
    ASSERT_TRUE(savePng(img, png, err)) << err;
    auto tex = Texture::load(png, err);
    ASSERT_TRUE(tex) << err;
    EXPECT_EQ(tex->width(), 3);
    EXPECT_EQ(tex->height(), 2);
    EXPECT_EQ(tex->pixels()[4 * 4], 255);
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // loaders open the file.
    std::ofstream(bad) << "not a picture";
    EXPECT_FALSE(Texture::load(bad, err));
    EXPECT_NE(err.find(bad), std::string::npos) << err;
    EXPECT_FALSE(Font::load(bad, err));
    EXPECT_NE(err.find(bad), std::string::npos) << err;
    EXPECT_FALSE(Font::load((dir / "render_assets_missing.ttf").string(), err));
    EXPECT_NE(err.find("render_assets_missing.ttf"), std::string::npos) << err;
    std::remove(png.c_str());
    std::remove(bad.c_str());
}

TEST(RenderOverlay, ClipsNestAndTextMeasuresByLine) {
    Overlay o;
    o.beginFrame({800, 600});
    o.pushClip({0, 0, 100, 100});
    o.pushClip({50, 50, 100, 100});
    // A pushed clip is cut to the one around it: 0 to 100 and 50 to 150 overlap from 50 to 100.
    EXPECT_EQ(o.clips().back(), (OverlayRect{50, 50, 50, 50}));
    o.drawRect({60, 60, 10, 10}, Color::white());
    o.popClip();
    o.drawRect({0, 0, 10, 10}, Color::white());
    o.popClip();
    o.drawRect({0, 0, 10, 10}, {1, 1, 1, 0});  // invisible: dropped
    ASSERT_EQ(o.quads().size(), 2u);
    // Quads refer to their clip by index, so a popped clip must stay in the list for the quads
    // already drawn under it. Differing clips also keep these two quads in separate batches.
    EXPECT_EQ(o.quads()[0].clip, 1);
    EXPECT_EQ(o.quads()[1].clip, 0);
    EXPECT_EQ(o.batchCount(), 2);
    LogCapture log;
    // Both pushes have been matched already, so this pop has nothing to remove and must log an
    // error.
    o.popClip();
    EXPECT_TRUE(log.containsError("popClip"));

    auto font = Font::defaultFont();
    ASSERT_TRUE(font) << "content/fonts/DejaVuSans.ttf";
    Vec2 one = Overlay::measureText(*font, "Punch", 20);
    Vec2 two = Overlay::measureText(*font, "Punch\nKick", 20);
    Vec2 big = Overlay::measureText(*font, "Punch", 40);
    EXPECT_GT(one.x, 20);
    // Line height equals the text size, so one line at 20 measures 20 and two measure 40, while
    // the width is that of the longest line.
    EXPECT_FLOAT_EQ(one.y, 20);
    EXPECT_FLOAT_EQ(two.y, 40);
    EXPECT_FLOAT_EQ(two.x, one.x) << "the widest line";
    EXPECT_NEAR(big.x, one.x * 2, 0.01f);
    EXPECT_EQ(Overlay::measureText(*font, "", 20), Vec2{});
    o.drawText(*font, "a b\xc3\xa9\xff", {0, 0}, 20, Color::white());  // space draws nothing; a bad byte reads '?'
    // The accented letter is two bytes in UTF-8 but one glyph, so a, b, that letter and the '?'
    // add four quads to the two already there.
    EXPECT_EQ(o.quads().size(), 2u + 4u);
}

TEST(RenderOverlay, SpritesDrawTheirRectangleOfOneTexturePerImage) {
    auto image = std::make_shared<Picture>(64, 32, PixelFormat::RGB8);
    auto whole = spriteFromPicture(image);
    // A part of the 64x32 picture: x 16 / 64 and y 8 / 32 give 0.25 each, and 32 / 64 and 16 / 32
    // give a size of 0.5 each.
    auto sprite = std::make_shared<ui::Sprite>(whole->texture(), whole->textureSize(), ui::Rect{16, 8, 32, 16});
    Overlay o;
    o.beginFrame({800, 600});
    o.drawSprite(*sprite, {0, 0, 32, 16}, {1, 1, 1, 0.5f});
    // Makes a second sprite from the same picture, which must share the first one's texture. That
    // lets both quads go out in one batch despite their different tints.
    o.drawSprite(*spriteFromPicture(image), {40, 0, 64, 32});
    ASSERT_EQ(o.quads().size(), 2u);
    EXPECT_EQ(o.quads()[0].uv, (OverlayRect{0.25f, 0.25f, 0.5f, 0.5f}));
    EXPECT_EQ(o.quads()[1].uv, (OverlayRect{0, 0, 1, 1}));
    EXPECT_EQ(o.quads()[0].texture, o.quads()[1].texture) << "one upload per image";
    EXPECT_EQ(o.quads()[0].texture->width(), 64);
    EXPECT_EQ(o.quads()[0].texture->pixels().size(), 64u * 32u * 4u) << "RGB widened to RGBA";
    EXPECT_EQ(o.batchCount(), 1);
    // A sprite without a picture adds no quad.
    ui::Sprite empty;
    o.drawSprite(empty, {0, 0, 10, 10});
    EXPECT_EQ(o.quads().size(), 2u);
}

}  // namespace

namespace {

TEST(RenderOverlay, MeshesKeepTheirVertexColoursAndDrawInOrderWithQuads) {
    Overlay o;
    o.beginFrame({800, 600});
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    o.drawRect({0, 0, 10, 10}, red);
    // Each vertex is a position, a texture coordinate and a colour, and the list at the end holds
    // the triangle's indices.
    o.drawMesh(nullptr, {{{0, 0}, {0, 0}, red}, {{50, 0}, {1, 0}, red}, {{0, 50}, {0, 1}, blue}}, {0, 1, 2});
    o.drawMesh(nullptr, {{{0, 0}, {0, 0}, blue}, {{5, 0}, {1, 0}, blue}, {{0, 5}, {0, 1}, blue}}, {0, 1, 2});
    o.drawRect({20, 0, 10, 10}, red);
    o.pushClip({0, 0, 100, 100});
    o.drawMesh(nullptr, {{{0, 0}, {0, 0}, red}, {{5, 0}, {1, 0}, red}, {{0, 5}, {0, 1}, red}}, {0, 1, 2});
    o.popClip();
    ASSERT_EQ(o.meshes().size(), 3u);
    EXPECT_EQ(o.meshes()[0].vertices[2].color, blue);
    auto b = o.batches();
    // Only neighbours of the same kind and clip join, because merging across the second rectangle
    // would change what covers what.
    ASSERT_EQ(b.size(), 4u) << "quad, two meshes at once, quad, the clipped mesh";
    EXPECT_FALSE(b[0].meshes);
    EXPECT_TRUE(b[1].meshes);
    EXPECT_EQ(b[1].end - b[1].begin, 2u);
    EXPECT_FALSE(b[2].meshes);
    EXPECT_TRUE(b[3].meshes);
    // The clipped mesh points at the first clip pushed this frame.
    EXPECT_EQ(b[3].clip, 0);

    LogCapture logs;
    // Indices 1 and 2 have no vertex behind them. The error names the first bad one, and the whole
    // mesh is dropped, so the count stays at three.
    o.drawMesh(nullptr, {{{0, 0}, {0, 0}, red}}, {0, 1, 2});
    EXPECT_TRUE(logs.containsError("mesh index 1 past its 1 vertices"));
    EXPECT_EQ(o.meshes().size(), 3u);
    o.beginFrame({800, 600});
    EXPECT_TRUE(o.empty());
}

}  // namespace

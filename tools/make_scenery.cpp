// Writes the scenery templates from code: the four environments (light, sky, sun or
// moon, weather) under content/Environments/, the settings' backdrops under
// content/Levels/Backdrops/ (the street's facades and far city, the harbour's basin, the
// city below the rooftops), the traffic behind a street (content/Levels/Props/Traffic)
// and the drive of its targets (content/anim/traffic/traffic.controller.json). The
// pictures they show come from make_backdrops.
//
//   make_scenery [--out DIR]     write (DIR defaults to the content folder)
//   make_scenery --check [DIR]   compare with what is there; exit 1 on any difference
//
// Levels run from x = +12 to at most -200 and place a backdrop at their origin, so each
// backdrop reaches from +40 to -240; what must stay in view however far the camera goes
// (sky, sun, rain) follows the camera instead.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/asset_loaders.h"
#include "tools/generator_args.h"
#include "tools/level_nodes.h"

namespace {

using lj::J;
using lv::component;
using lv::group;
using lv::Node;
using lv::V3;

// The span is wider than the levels themselves so that neither end comes into view. The midpoint
// works out at -100 and the length at 280; a piece centred on kMid and wider than kSpan overhangs
// both ends equally.
constexpr float kFrom = 40, kTo = -240;  // x span of every backdrop
constexpr float kMid = (kFrom + kTo) / 2, kSpan = kFrom - kTo;

// Same numbers on every run and machine: the layout is part of the content.
class Dice {
public:
    // The state must not be zero, because the shifts in unit() would then return zero for good.
    // The + 1 gives seed 0 a usable state.
    explicit Dice(uint32_t seed) : s_(seed * 2654435761u + 1) {}
    // Advances the state by three xor-shifts and keeps its low 24 bits, which a float holds
    // exactly. Dividing by 2^24 gives 0 up to, but not including, 1.
    float unit() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return float(s_ & 0xffffff) / float(0x1000000);
    }
    float range(float a, float b) { return a + (b - a) * unit(); }
    // A whole number from 0 to n - 1, so n must be at least 1. The min holds the result inside an
    // array of n items even if the product were to round up to n.
    int below(int n) { return std::min(n - 1, int(unit() * float(n))); }
    // Each entry is equally likely, so listing a value twice doubles its chance: 4.8 appears twice
    // among the seven building heights and comes up 2 times in 7.
    template <class T, size_t N> T pick(const T (&options)[N]) { return options[below(int(N))]; }

private:
    uint32_t s_;
};

// A material: shared within its file by name (the loader matches "$ref" to "$id" in any order).
struct Look {
    Look(J color_, bool lit_ = true, bool transparent_ = false, std::string texture_ = {}, float tileX_ = 0,
         float tileY_ = 0, bool receiveShadows_ = true)
        : color(std::move(color_)), lit(lit_), transparent(transparent_), texture(std::move(texture_)), tileX(tileX_),
          tileY(tileY_), receiveShadows(receiveShadows_) {}
    J color;
    bool lit;
    bool transparent;
    std::string texture;   // resource path of a picture
    // tileY counts only when tileX is above 0; with tileX left at 0 no scale is written at all.
    float tileX, tileY;    // texture repeats across the surface; 0 keeps 1
    bool receiveShadows;
};

// Remembers which material ids have been written. Each template builder makes its own Looks,
// because an id is shared only within one file; carrying one over to a second file would leave
// that file with references to materials it does not define.
class Looks {
public:
    // The first call for an id writes the whole material, and later calls return just a reference.
    // The Look passed to a later call is ignored, so two different looks need two ids.
    J operator()(const std::string& id, const Look& l) {
        J m = J::object();
        if (!seen_.insert(id).second) {
            m.set("$ref", id);
            return m;
        }
        m.set("$id", id);
        m.set("color", l.color);
        if (!l.texture.empty()) m.set("mainTexture", l.texture);
        if (l.tileX > 0) m.set("mainTextureScale", J::array({l.tileX, l.tileY > 0 ? l.tileY : 1.0f}));
        if (l.transparent) m.set("blend", "Transparent");
        if (!l.lit) m.set("lit", false);
        if (!l.receiveShadows) m.set("receiveShadows", false);
        return m;
    }
    // Refers to a material without recording it as seen. Some other call in the same template has
    // to define the id through operator(), or the reference points at nothing.
    J ref(const std::string& id) {
        J m = J::object();
        m.set("$ref", id);
        return m;
    }

private:
    std::set<std::string> seen_;
};

J rgba(float r, float g, float b, float a = 1) { return J::array({r, g, b, a}); }

// Shadows and sorting order are written only when they differ from the defaults here, so the
// loader's own defaults must agree: shadows cast, order 0.
J renderer(const char* mesh, J material, bool shadows = true, int order = 0) {
    J f = J::object();
    f.set("mesh", mesh);
    f.set("material", std::move(material));
    if (!shadows) f.set("castShadows", false);
    if (order != 0) f.set("sortingOrder", order);
    return component("MeshRenderer", f);
}

// The size becomes the node's scale, and children inherit it. A child added to a drawn node
// therefore gives its place and size as fractions of the parent, unless that axis has scale 1.
Node drawn(std::string name, const char* mesh, V3 at, V3 size, J material, bool shadows = true, int order = 0) {
    Node n = group(std::move(name));
    n.position = at;
    n.scale = size;
    n.with(renderer(mesh, std::move(material), shadows, order));
    return n;
}

// A picture facing the camera (a quad faces -z until turned round).
Node picture(std::string name, V3 at, V3 size, J material, int order) {
    Node n = drawn(std::move(name), "Quad", at, size, std::move(material), false, order);
    n.rotation = V3{0, 180, 0};
    return n;
}

// Takes the bare picture name: "Water" becomes "Levels/Backdrops/WaterPicture". The suffix and
// folder must match what the picture tools write.
std::string backdropPicture(const char* name) { return std::string("Levels/Backdrops/") + name + "Picture"; }
std::string environmentPicture(const char* name) { return std::string("Environments/") + name + "Picture"; }

// Far pictures are lit, so the environment's light colours them; a colour above 1
// brightens a surface that faces the camera and catches mostly ambient light.
Node clouds(Looks& look, float y, float z, float width, float height) {
    // Dividing the width by 80 keeps one repeat of the picture 80 units wide on any backdrop: the
    // street's 400 gives 5 repeats, the harbour's 440 gives 5.5. Order -3 places the clouds behind
    // the city's -2.
    Node n = picture("Clouds", {kMid, y, z}, {width, height, 1},
                     look("clouds", {rgba(1.75f, 1.75f, 1.75f), true, true, backdropPicture("Clouds"), width / 80}), -3);
    n.with(component("ScrollingBackground"));
    return n;
}

// A far city, and its lit windows again just in front of it, unlit, so they still show
// when the night darkens the city.
struct FarCity {
    // Two separate nodes, so the caller adds each to its own root and decides their order there.
    Node city, lights;
};
// Both pictures get the same centre, size and repeat count, which is what keeps each lit window
// over its building; change one and the other must follow. The lights stand 0.1 nearer the camera
// and one sorting step later, so the two surfaces do not fight for the same depth.
FarCity farCity(Looks& look, float y, float z, float width, float height, float shade, const char* city, const char* lights) {
    return {picture("FarCity", {kMid, y, z}, {width, height, 1},
                    look("farCity", {rgba(shade, shade, shade), true, true, backdropPicture(city), width / 60}), -2),
            picture("FarCityLights", {kMid, y, z + 0.1f}, {width, height, 1},
                    look("farLights", {"#ffffff99", false, true, backdropPicture(lights), width / 60}), -1)};
}

// Marks a node to move with the camera. The sky, sun, rain and haze go through here, since a fixed
// one would be left behind as the camera travels along the level.
Node follows(Node n) {
    n.with(component("ParallaxLayer"));
    return n;
}

// ---------------------------------------------------------------- the street

Node street() {
    Looks look;
    // Everything below draws from this one sequence. Adding, removing or reordering a draw changes
    // all the buildings after it, and so the written file.
    Dice dice(7);
    const char* facades[] = {"#b5553f", "#d9c7a3", "#6e8f9e", "#c98d4a", "#9a6b5a", "#e0d6c2", "#7f8f6a", "#a8747a"};
    const char* signs[] = {"#ff4fa3", "#42e6ff", "#ffcf3d"};
    Node row = group("Facades");
    int last = -1, i = 0;
    // x is the right-hand edge of the next building, and the row grows toward -x. The test is made
    // before a building is placed, so the last one may reach past -220, by at most its own width
    // of 10.
    for (float x = 30; x > -220; ++i) {
        const float w = float(dice.pick({6, 7, 8, 9, 10}));
        const float h = dice.pick({4.0f, 4.8f, 4.8f, 5.6f, 5.6f, 6.4f, 7.2f});
        int c = dice.below(8);
        // Steps to the next colour when the draw repeats the neighbour's, wrapping 7 to 0, so two
        // adjoining facades do not share a colour. last starts at -1, which matches no colour, so
        // the first building keeps its draw.
        if (c == last) c = (c + 1) % 8;
        last = c;
        const float cx = x - w / 2;
        // Children are placed in the building's unit box.
        Node b = drawn(lv::num("Building", i), "Box", {cx, h / 2, -6.6f}, {w, h, 3},
                       look(lv::num("facade", c), {facades[c]}));
        b.add(drawn("Cornice", "Box", {0, 0.5f, 0.04f}, {1.04f, 0.035f, 1.02f}, look("trim", {"#efe9dc"})));
        // One column for about every 2.5 units of width: 6 wide gives 2, 7 and 8 give 3, 9 and 10
        // give 4.
        const int cols = std::max(2, int(std::lround(w / 2.5f)));
        // An upper bound only; the height test inside the loop decides how many rows are really
        // built.
        const int floors = std::max(1, int((h - 2.4f) / 1.9f) + 1);
        const int door = dice.below(cols);
        for (int f = 0; f < floors; ++f) {
            const float y = 3.3f + 1.9f * float(f);
            // A window is 1.2 tall, so its top is at y + 0.6 and must stay 0.3 below the roof
            // line. At h = 6.4 the count above is 3, but the third row would top out at 7.7 and is
            // dropped, leaving two. At h = 4 even the first row does not fit, so that building has
            // no windows.
            if (y + 0.6f > h - 0.3f) break;
            for (int k = 0; k < cols; ++k) {
                // fx is the column's centre in the unit box: three columns fall at -1/3, 0 and
                // 1/3. The pane takes 45% of its column, capped at 1.1 units.
                const float fx = (float(k) + 0.5f) / float(cols) - 0.5f, ww = std::min(1.1f, w / float(cols) * 0.45f);
                const std::string cell = std::to_string(f) + "_" + std::to_string(k);
                // Subtracting half the height and dividing by it turns a height above the ground
                // into unit-box terms: y = 3.3 on a 4.8 building becomes 0.1875. Sizes are divided
                // by w and h to cancel the building's scale. The pane spans 0.50 to 0.52 in depth,
                // just outside the wall's face at 0.5, and the glow sits in front of that.
                b.add(drawn("Window" + cell, "Box", {fx, (y - h / 2) / h, 0.51f}, {ww / w, 1.2f / h, 0.02f},
                            look("window", {"#41576b"}), false));
                // A warm pane over some windows: curtains by day, a light on by night.
                if (dice.unit() < 0.45f)
                    b.add(drawn("Glow" + cell, "Box", {fx, (y - h / 2) / h, 0.53f}, {ww * 0.84f / w, 1.05f / h, 0.01f},
                                look("windowGlow", {"#ffcf7ab8", false, true}), false));
            }
        }
        // The same column formula as the windows, so the door stands directly beneath one of their
        // columns. It is 2 units tall and centred at height 1, which puts its foot on the ground.
        const float dx = (float(door) + 0.5f) / float(cols) - 0.5f;
        b.add(drawn("Door", "Box", {dx, (1.0f - h / 2) / h, 0.51f}, {1.1f / w, 2.0f / h, 0.02f}, look("door", {"#3a2a22"}), false));
        if (dice.unit() < 0.55f) {
            const bool red = dice.unit() < 0.5f;
            // Hangs at 2.5 to 2.6, above the door and below the first windows, whose lower edge is
            // at 2.7. In depth it runs from the wall at 0.5 to 0.8 of the unit box, 0.9 units out
            // over the pavement.
            b.add(drawn("Awning", "Box", {0, (2.55f - h / 2) / h, 0.65f}, {0.8f, 0.1f / h, 0.3f},
                        red ? look("awning0", {"#b8392f"}) : look("awning1", {"#2f7a6d"})));
        }
        row.add(std::move(b));
        // Buildings 1, 4, 7 and so on get a sign, and i / 3 steps through the three colours in
        // turn. The sign belongs to the row, not the building, so its numbers are plain units. It
        // fills 2.06 to 2.48, between the door's top and the awning.
        if (i % 3 == 1) {
            const float sw = std::min(w * 0.5f, dice.range(1.6f, 2.6f));
            // The shift is at most a quarter of the spare width to either side, while half of it
            // is free, so the sign stays within its own facade.
            const float sx = cx + dice.range(-0.25f, 0.25f) * (w - sw);
            J sign = J::object();
            sign.set("color", signs[(i / 3) % 3]);
            sign.set("lit", false);
            row.add(drawn(lv::num("Sign", i), "Box", {sx, 2.27f, -5.04f}, {sw, 0.42f, 0.08f}, sign, false));
        }
        // Placed at the building's right-hand edge, so this has to come before x moves on to the
        // next building.
        if (i % 2 == 0) row.add(lv::copyOf("Environments/Props/Tree", lv::num("Tree", i), {x + 0.2f, 0, -5.0f}));
        x -= w + dice.pick({0.2f, 0.4f, 0.8f});
    }

    Node root = group("Street");
    const float farWidth = kSpan + 80;
    root.add(clouds(look, 19, -70, kSpan + 120, 22));
    FarCity far = farCity(look, 9, -48, farWidth, 24, 0.85f, "StreetSkyline", "StreetLights");
    root.add(std::move(far.city));
    root.add(std::move(far.lights));
    root.add(std::move(row));
    return root;
}

// ---------------------------------------------------------------- the harbour

Node harbour() {
    Looks look;
    Dice dice(11);
    Node root = group("Harbour");
    const float wide = kSpan + 160;
    root.add(clouds(look, 20, -95, wide, 26));
    root.add(picture("FarShore", {kMid, 4.2f, -88}, {wide, 12, 1},
                     look("shore", {rgba(0.88f, 0.88f, 0.88f), true, true, backdropPicture("HarbourShore"), wide / 70}), -2));
    // The water's top lies at -0.2, and it runs from z = -7 to -89, just past the far shore at
    // -88, so no gap shows at the shore's foot. Both repeat counts divide by 24 to keep the
    // pattern square.
    Node sea = drawn("Sea", "Box", {kMid, -0.7f, -48}, {wide, 1, 82},
                     look("sea", {"#ffffff", true, false, backdropPicture("Water"), wide / 24, 82.0f / 24}), false);
    sea.with(component("ScrollingBackground"));
    root.add(std::move(sea));
    // Boats moored in the basin.
    for (int i = 0; i < 7; ++i) {
        // Boats are moored 40 apart and shifted by at most 6 each, so neighbouring centres stay at
        // least 28 apart, well over the longest hull of 8. x is drawn before z, because
        // declarations in one statement are evaluated left to right.
        const float x = kFrom - 20 - 40 * float(i) + dice.range(-6, 6), z = -14 - dice.range(0, 6);
        Node boat = drawn(lv::num("Boat", i), "Box", {x, -0.3f, z}, {dice.range(5, 8), 1, 1.8f}, look("hull", {"#8a3b32"}));
        // The hull's height scale is 1, so y here is in real units while x and z are fractions of
        // the hull. The cabin and mast start at 0.45, slightly inside the hull's top at 0.5, which
        // hides the joint.
        boat.add(drawn("Cabin", "Box", {0.15f, 0.9f, 0}, {0.35f, 0.9f, 0.7f}, look("deck", {"#e8e2d2"})));
        boat.add(drawn("Mast", "Box", {-0.2f, 2.2f, 0}, {0.02f, 3.5f, 0.06f}, look.ref("deck")));
        root.add(std::move(boat));
    }
    // The container terminal across the basin: its pier, gantry cranes and stacks.
    root.add(drawn("FarPier", "Box", {kMid, -0.2f, -32}, {wide, 1.2f, 6}, look("pier", {"#8e8b84"})));
    const char* boxes[] = {"#b0452f", "#2f6f9e", "#d39a2a", "#4f7f4a", "#8a8f96"};
    // Centre x and height of three containers, each 1.25 tall. Two stand side by side at half that
    // height, with 0.1 between them, and the third rests across both at 1.25 + 0.625 = 1.875.
    const std::pair<float, float> stack[] = {{-6, 0.625f}, {-3.5f, 0.625f}, {-4.75f, 1.875f}};
    for (int i = 0; i < 5; ++i) {
        Node crane = group(lv::num("Crane", i));
        // The pier's top is at -0.2 + 0.6 = 0.4, so the crane's origin there puts its legs and
        // containers on the deck. The five cranes stand at x = 5, -50, -105, -160 and -215.
        crane.position = V3{kFrom - 35 - 55 * float(i), 0.4f, -32};
        crane.add(drawn("LegA", "Box", {-1.5f, 5, 0}, {0.5f, 10, 0.5f}, look("crane", {"#d99a2b"})));
        crane.add(drawn("LegB", "Box", {1.5f, 5, 0}, {0.5f, 10, 0.5f}, look.ref("crane")));
        crane.add(drawn("Beam", "Box", {-2, 10.3f, 0}, {14, 0.7f, 0.7f}, look.ref("crane")));
        crane.add(drawn("Cab", "Box", {0.8f, 9.3f, 0}, {1.6f, 1.4f, 1.2f}, look("craneCab", {"#40505c"})));
        for (int k = 0; k < 3; ++k) {
            // Starts one colour further on for each crane, so the three containers under a crane
            // differ: crane 4 gets colours 4, 0 and 1.
            const int c = (i + k) % 5;
            crane.add(drawn(lv::num("Box", k), "Box", {stack[k].first, stack[k].second, 0}, {2.4f, 1.25f, 2.5f},
                            look(lv::num("box", c), {boxes[c]})));
        }
        root.add(std::move(crane));
    }
    return root;
}

// ---------------------------------------------------------------- the rooftops

Node rooftop() {
    Looks look;
    Dice dice(5);
    Node root = group("Rooftop");
    const float farWidth = kSpan + 140;
    root.add(clouds(look, 17, -90, kSpan + 160, 30));
    FarCity far = farCity(look, -2, -70, farWidth, 30, 0.78f, "RooftopCity", "RooftopLights");
    root.add(std::move(far.lights));
    root.add(std::move(far.city));
    // The neighbouring blocks below the roofs, with their water tanks.
    const char* walls[] = {"#7d8794", "#9a8f80", "#5f6b78", "#a4a9ad"};
    int i = 0;
    for (float x = kFrom; x > kTo; ++i) {
        // Four draws in a fixed order, left to right. top is the roof's height, always below the
        // level's ground, and z is negated to lie behind it.
        const float w = dice.range(6, 12), top = dice.range(-9, -1.5f), z = -dice.range(14, 30), depth = dice.range(6, 10);
        // The block is 30 tall and centred 15 below its roof, so the roof lands exactly at top and
        // the foot is far out of sight.
        Node block = drawn(lv::num("Block", i), "Box", {x - w / 2, top - 15, z}, {w, 30, depth},
                           look(lv::num("block", i % 4), {walls[i % 4]}));
        block.add(drawn("Parapet", "Box", {0, 0.5f, 0}, {1.02f, 0.01f, 1.02f}, look("parapet", {"#c9c3b8"})));
        // Dividing by w and by 30 undoes the block's scale in width and height, while the depth is
        // left as 0.15 of the block's own. The centre is 0.03 x 30 = 0.9 units above the roof.
        block.add(drawn("Tank", "Cylinder", {dice.range(-0.3f, 0.3f), 0.53f, 0}, {1.6f / w, 2.0f / 30, 0.15f},
                        look("tank", {"#6b5446"})));
        root.add(std::move(block));
        x -= w + dice.range(2, 6);
    }
    return root;
}

// ---------------------------------------------------------------- the traffic

// Its road runs along x at the template's origin: lanes at z = +1.6 (toward -x) and
// -1.6 (toward +x), kerbs at +-3.45.
struct Lane {
    const char* target;
    float z, speed, startsAt;  // units per second; s into the drive's loop
    bool towardMinusX;
};
// The names tie three things together: the nodes under Targets, the vehicles that follow them and
// the animation tracks. Within each lane the speeds and starts are matched so nobody catches up:
// Car1 leaves 15 s after Car0 and is slower, and Car2 is still about 80 units short of the far end
// when the bus gets there.
constexpr Lane kLanes[] = {{"Car0", 1.6f, 11.5f, 0, true},
                           {"Car1", 1.6f, 10.5f, 15, true},
                           {"Bus", -1.6f, 8.5f, 6, false},
                           {"Car2", -1.6f, 12.5f, 24, false}};
// Must be longer than the slowest pass. The bus needs 300 / 8.5 = 35.3 s, so a speed under about
// 8.4 would no longer fit.
constexpr float kLoop = 36;                     // s of the drive's loop
constexpr float kEnter = kFrom + 10, kLeave = kTo - 10;  // out of any level's view

// The cylinder's axis is upright until the turn about z lays it along x as an axle, so the 0.25 is
// the tyre's width. Callers set the height to half the size, which rests the wheel on the road.
Node wheel(Looks& look, const char* name, V3 at, float size) {
    Node n = drawn(name, "Cylinder", at, {size, 0.25f, size}, look("tyre", {"#1c1c1e"}), false);
    n.rotation = V3{0, 0, 90};
    return n;
}

// Vehicles move, so they cast nothing into the light's shadow map (which holds the
// still scenery and is redrawn only when that changes); a soft shadow on the road
// under each, width by length, stands in.
Node vehicle(Looks& look, const char* name, const char* target, float width, float length) {
    Node n = group(name);
    J f = J::object();
    f.set("target", std::string("Targets/") + target);
    n.with(component("VehiclesControl", f));
    // Lying flat, the quad's height becomes the length along z. At 0.02 it clears the road's top
    // at 0.01 and the centre line's at 0.017, so it is not hidden by either.
    Node shadow = drawn("Shadow", "Quad", {0, 0.02f, 0}, {width, length, 1},
                        look("vehicleShadow", {"#ffffff", false, true, "Levels/Props/Pictures/BlobShadowPicture", 0, 0, false}),
                        false);
    shadow.rotation = V3{90, 0, 0};
    n.add(std::move(shadow));
    return n;
}

// Length along its z: the vehicle turns its +z toward its target.
Node car(Looks& look, const char* name, const char* paint) {
    // The paint is part of the id, so cars of different colours get separate materials and cars of
    // one colour would share theirs.
    const std::string body = std::string("car") + paint;
    Node n = vehicle(look, name, name, 2.3f, 5.0f);
    n.add(drawn("Body", "Box", {0, 0.65f, 0}, {1.8f, 0.7f, 4.2f}, look(body, {paint}), false));
    n.add(drawn("Bumpers", "Box", {0, 0.42f, 0}, {1.84f, 0.18f, 4.3f}, look("bumper", {"#2a2b2e"}), false));
    Node cabin = drawn("Cabin", "Box", {0, 1.28f, -0.2f}, {1.6f, 0.6f, 2.2f}, look.ref(body), false);
    // Sizes are fractions of the cabin: the glass stands out 1% in width, and the pillar slightly
    // more, so it shows across the glass.
    cabin.add(drawn("Glass", "Box", {0, 0, 0}, {1.01f, 0.75f, 0.92f}, look("glass", {"#22303c"}), false));
    cabin.add(drawn("Pillar", "Box", {0, 0, 0.05f}, {1.03f, 0.76f, 0.06f}, look.ref(body), false));
    n.add(std::move(cabin));
    n.add(drawn("HeadL", "Box", {-0.6f, 0.7f, 2.11f}, {0.35f, 0.15f, 0.02f}, look("headlight", {"#fff4c8", false}), false));
    n.add(drawn("HeadR", "Box", {0.6f, 0.7f, 2.11f}, {0.35f, 0.15f, 0.02f}, look.ref("headlight"), false));
    n.add(drawn("TailL", "Box", {-0.65f, 0.75f, -2.11f}, {0.3f, 0.12f, 0.02f}, look("taillight", {"#e0201a", false}), false));
    n.add(drawn("TailR", "Box", {0.65f, 0.75f, -2.11f}, {0.3f, 0.12f, 0.02f}, look.ref("taillight"), false));
    n.add(wheel(look, "WheelFL", {-0.85f, 0.35f, 1.35f}, 0.7f));
    n.add(wheel(look, "WheelFR", {0.85f, 0.35f, 1.35f}, 0.7f));
    n.add(wheel(look, "WheelBL", {-0.85f, 0.35f, -1.35f}, 0.7f));
    n.add(wheel(look, "WheelBR", {0.85f, 0.35f, -1.35f}, 0.7f));
    return n;
}

Node bus(Looks& look) {
    Node n = vehicle(look, "Bus", "Bus", 3.0f, 12.0f);
    n.add(drawn("Body", "Box", {0, 1.75f, 0}, {2.5f, 2.7f, 11}, look("bus", {"#e8a321"}), false));
    // Each layer is a little wider than the one it covers, 2.5 for the body, then 2.52, 2.53, 2.54
    // for the door and 2.56 for the pillars. Equal widths would put their sides in the same plane
    // and make them flicker.
    n.add(drawn("Stripe", "Box", {0, 1.0f, 0}, {2.52f, 0.25f, 11.02f}, look("busStripe", {"#2a5ea8"}), false));
    n.add(drawn("Windows", "Box", {0, 2.35f, 0.3f}, {2.53f, 0.9f, 9.6f}, look("glass", {"#22303c"}), false));
    for (auto [pillar, z] : {std::pair{"PillarF", 3.1f}, std::pair{"Pillar", 0.3f}, std::pair{"PillarB", -2.5f}})
        n.add(drawn(pillar, "Box", {0, 2.35f, z}, {2.56f, 0.9f, 0.18f}, look.ref("bus"), false));
    n.add(drawn("Door", "Box", {0, 1.55f, 4.3f}, {2.54f, 2.1f, 1.1f}, look.ref("glass"), false));
    n.add(drawn("Roof", "Box", {0, 3.15f, 0}, {2.3f, 0.12f, 10.4f}, look("busRoof", {"#d8d3c8"}), false));
    n.add(drawn("HeadL", "Box", {-0.8f, 0.9f, 5.51f}, {0.4f, 0.2f, 0.02f}, look("headlight", {"#fff4c8", false}), false));
    n.add(drawn("HeadR", "Box", {0.8f, 0.9f, 5.51f}, {0.4f, 0.2f, 0.02f}, look.ref("headlight"), false));
    n.add(wheel(look, "WheelF1", {-1.15f, 0.5f, 3.6f}, 1));
    n.add(wheel(look, "WheelF2", {1.15f, 0.5f, 3.6f}, 1));
    n.add(wheel(look, "WheelB1", {-1.15f, 0.5f, -3.4f}, 1));
    n.add(wheel(look, "WheelB2", {1.15f, 0.5f, -3.4f}, 1));
    return n;
}

Node traffic() {
    Looks look;
    Node root = group("Traffic");
    J animator = J::object();
    animator.set("controller", "anim/traffic/traffic");
    root.with(component("Animator", animator));
    // Runs from +60 to -260, 10 units beyond the points where vehicles start and finish, so they
    // are on the road for the whole pass.
    const float length = kSpan + 40;
    root.add(drawn("Road", "Box", {kMid, -0.49f, 0}, {length, 1, 6.4f}, look("asphalt", {"#3b3d42"}), false));
    root.add(drawn("CentreLine", "Box", {kMid, 0.012f, 0}, {length, 0.01f, 0.14f}, look("paint", {"#e9e3cf"}), false));
    root.add(drawn("KerbFar", "Box", {kMid, 0.03f, -3.45f}, {length, 0.14f, 0.5f}, look("kerb", {"#a19f98"})));
    root.add(drawn("KerbNear", "Box", {kMid, 0.03f, 3.45f}, {length, 0.14f, 0.5f}, look.ref("kerb")));
    Node targets = group("Targets");
    for (const Lane& l : kLanes) {
        Node t = group(l.target);
        // A resting place out of sight at the +x end, for all lanes alike; the tracks set the real
        // x and z once the drive plays.
        t.position = V3{kEnter, 0, 0};
        targets.add(std::move(t));
    }
    root.add(std::move(targets));
    root.add(car(look, "Car0", "#c8352e"));
    root.add(car(look, "Car1", "#2d6fb5"));
    root.add(bus(look));
    root.add(car(look, "Car2", "#3f8f5a"));
    return root;
}

// Each target drives its lane once per loop from one end to the other, then waits out of
// sight; the jump back to its start happens there too.
J laneKeys(const Lane& l) {
    // Turns one lane into position keys of time, x, y and z. Car1 starts at 15 s and needs 28.57
    // s, so its pass wraps past the loop's end: at 0 s it is already at -170.5, it arrives at 7.57
    // s, waits, jumps back to +50 at 15 s and is at -170.5 again at 36 s.
    const float start = l.towardMinusX ? kEnter : kLeave, end = l.towardMinusX ? kLeave : kEnter;
    const float pass = std::fabs(end - start) / l.speed;  // s, within the loop
    auto at = [&](float t) {
        // Time since this lane's start. Adding kLoop first keeps the value from going negative,
        // since fmod keeps the sign of its input. After the pass is over the target stays at the
        // end.
        const float u = std::fmod(t - l.startsAt + kLoop, kLoop);
        return u < pass ? start + (end - start) * u / pass : end;
    };
    const float arrives = std::fmod(l.startsAt + pass, kLoop);
    std::vector<float> times = {0, kLoop, l.startsAt, arrives};
    std::sort(times.begin(), times.end());
    // A lane that starts at 0 has that time in the list twice; one copy is enough.
    times.erase(std::unique(times.begin(), times.end()), times.end());
    J keys = J::array();
    keys.itemsOnLines();
    auto key = [&](float t, float x) {
        keys.push(J::array({std::round(t * 1000) / 1000, std::round(x * 1000) / 1000, 0, l.z}));
    };
    for (float t : times) {
        // Two keys at the same moment make the target jump instead of sliding back along the road.
        // The comparison can be exact because t is a copy of startsAt.
        if (t == l.startsAt && t > 0 && t < kLoop) {
            key(t, end);
            key(t, start);
        } else if (t == kLoop) {
            // A lane starting at 0 has to finish the loop still waiting at its end, as at(0) would
            // give its start and drag it back across the view. For the others, the value at 0
            // makes the last key equal the first.
            key(t, l.startsAt == 0 ? end : at(0));  // the loop joins up
        } else {
            key(t, at(t));
        }
    }
    return keys;
}

std::string trafficController() {
    J tracks = J::object();
    for (const Lane& l : kLanes) {
        J track = J::object();
        track.set("position", laneKeys(l));
        // The track's path is the same "Targets/" name that the vehicles use and that traffic()
        // builds below the animator's node; all three must change together.
        tracks.set(std::string("Targets/") + l.target, track);
    }
    J clip = J::object();
    clip.set("length", kLoop);
    clip.set("loop", true);
    clip.set("tracks", tracks);
    J state = J::object();
    state.set("name", "Drive");
    state.set("clip", clip);
    J states = J::array({state});
    J doc = J::object();
    doc.set("states", states);
    return "// The traffic's targets driving their lanes; written by tools/make_scenery.\n" + doc.print() + "\n";
}

// ---------------------------------------------------------------- the environments

struct Disc {
    V3 at;
    float size;
    const char* color;
    const char* halo;
    float haloSize;
};

// One row per environment file. disc may be null, which leaves out both the sun or moon and its
// halo; otherwise it has to point at something that outlives the plan.
struct EnvironmentPlan {
    const char* name;
    V3 lightTurn;
    J lightColor;
    float intensity, shadowStrength;
    const char* sky;
    const Disc* disc;
    bool rain;
};

J particles(std::initializer_list<std::pair<const char*, J>> fields) {
    J f = J::object();
    for (const auto& [k, v] : fields) f.set(k, v);
    return component("ParticleSystem", f);
}

Node environment(const EnvironmentPlan& e) {
    Looks look;
    Node root = group(e.name);
    Node light = group("Light");
    light.rotation = e.lightTurn;
    J lf = J::object();
    lf.set("color", e.lightColor);
    lf.set("intensity", e.intensity);
    lf.set("shadowStrength", e.shadowStrength);
    light.with(component("Light", lf));
    root.add(std::move(light));
    // Unlit, so a dim night light does not darken the painted sky a second time. At z = -110 it
    // lies behind the disc at -100, which in turn is behind the clouds of all three backdrops.
    root.add(follows(picture("Sky", {0, 25, -110}, {230, 110, 1},
                             look("sky", {"#ffffff", false, false, environmentPicture(e.sky)}), 0)));
    if (e.disc) {
        const Disc& d = *e.disc;
        root.add(follows(drawn("Disc", "Sphere", d.at, {d.size, d.size, d.size}, look("disc", {d.color, false}), false)));
        root.add(follows(picture("Halo", {d.at.x, d.at.y, d.at.z + 2}, {d.haloSize, d.haloSize, 1},
                                 look("halo", {d.halo, false, true, environmentPicture("Glow")}), -4)));
    }
    if (e.rain) {
        // Streaks born over the whole view, falling to the ground in their lifetime.
        Node rain = group("Rain");
        // The emitter is 9 units up and turned to point down. At speed 15 a streak covers 15 x
        // 0.62 = 9.3 units in its life, about that height, so height, speed and lifetime have to
        // be changed together.
        rain.position = V3{-2, 9, -1};
        rain.rotation = V3{90, 0, 0};
        // About 520 x 0.62 = 322 streaks are alive at once, below the limit of 420. Raising the
        // rate or the lifetime far enough needs a higher limit too.
        rain.with(particles({{"looping", true}, {"duration", 1}, {"startLifetime", 0.62f}, {"startSpeed", 15},
                             {"startSpeedRandom", 0.15f}, {"startSize", 0.55f}, {"startColor", "#c8d4e8b0"},
                             {"emissionRate", 520}, {"bursts", J::array()}, {"coneAngle", 4}, {"maxParticles", 420},
                             {"colorOverLifetime", false}, {"emitBox", J::vec(36, 10, 0.5f)},
                             {"texture", "Effects/RainDropPicture"}}));
        root.add(follows(std::move(rain)));
        Node splashes = group("Splashes");
        // Just above the ground and turned the other way, so the drops spring upward. About 150 x
        // 0.18 = 27 live at once, under the limit of 80.
        splashes.position = V3{-2, 0.04f, -0.5f};
        splashes.rotation = V3{-90, 0, 0};
        splashes.with(particles({{"looping", true}, {"duration", 1}, {"startLifetime", 0.18f}, {"startSpeed", 1.4f},
                                 {"startSpeedRandom", 0.4f}, {"startSize", 0.07f}, {"startColor", "#dfe8f5a0"},
                                 {"gravityModifier", 0.6f}, {"emissionRate", 150}, {"bursts", J::array()},
                                 {"coneAngle", 50}, {"maxParticles", 80}, {"endColor", "#ffffff00"}, {"endSize", 2.2f},
                                 {"emitBox", J::vec(30, 9, 0)}}));
        root.add(follows(std::move(splashes)));
        // A haze between the fight and the far scenery, and the wet ground's darkening.
        root.add(follows(picture("Haze", {0, 5, -4.95f}, {90, 12, 1},
                                 look("haze", {"#7d8896", false, true, environmentPicture("Haze")}), 5)));
        root.add(follows(drawn("WetGround", "Plane", {0, 0.012f, 2}, {9, 1, 1.8f},
                               look("wet", {"#16202c6b", false, true, "", 0, 0, false}), false, -1)));
    }
    return root;
}

const Disc kSun{{-16, 21, -100}, 6, "#fffbe8", "#fff4c8e0", 34};
const Disc kLowSun{{-20, 5, -100}, 11, "#ffb36b", "#ff9a5ab0", 46};
const Disc kMoon{{10, 21, -100}, 5, "#eef1fa", "#b8c8ff70", 26};

// The name becomes both the file's name and the root node's. main() writes a template for each
// row, so a new row is enough to add an environment, provided its sky picture exists.
const EnvironmentPlan kEnvironments[] = {
    {"Day", {46, 152, 0}, rgba(1, 0.94f, 0.82f), 1.05f, 0.55f, "SkyDay", &kSun, false},
    {"Dusk", {24, 140, 0}, rgba(1, 0.66f, 0.44f), 0.95f, 0.5f, "SkyDusk", &kLowSun, false},
    {"Night", {52, 205, 0}, rgba(0.55f, 0.66f, 0.98f), 0.42f, 0.45f, "SkyNight", &kMoon, false},
    {"Rain", {64, 160, 0}, rgba(0.7f, 0.76f, 0.86f), 0.38f, 0.25f, "SkyRain", nullptr, true},
};

}  // namespace

int main(int argc, char** argv) {
    bool check = false;
    std::filesystem::path dir = sb::contentDir();
    if (!gen::parseArgs(argc, argv, "make_scenery", &check, &dir)) return 2;

    // All the texts are built before anything is read or written, so checking and writing work
    // from the same list.
    std::vector<std::pair<std::string, std::string>> files;
    auto add = [&](const std::string& path, const std::string& comment, const Node& root) {
        files.emplace_back(path, lv::templateFile(comment + "\nWritten by tools/make_scenery: change the tool, not this file.", root));
    };
    for (const EnvironmentPlan& e : kEnvironments)
        add(std::string("Environments/") + e.name + ".json",
            std::string("The ") + e.name + " environment: its light, sky and weather, kept in view by the camera.",
            environment(e));
    add("Levels/Backdrops/Street.json", "The street's backdrop: facades along the back pavement, the city beyond.", street());
    add("Levels/Backdrops/Harbour.json", "The harbour's backdrop: the basin, the terminal across it, the far shore.", harbour());
    add("Levels/Backdrops/Rooftop.json", "The rooftops' backdrop: blocks below, the city to the horizon.", rooftop());
    add("Levels/Props/Traffic.json", "Cars and a bus on a two-lane road along x, each trailing a target the animator drives.",
        traffic());
    files.emplace_back("anim/traffic/traffic.controller.json", trafficController());

    int problems = 0;
    for (const auto& [path, text] : files) {
        const auto file = dir / path;
        if (check) {
            // Compares the whole text exactly, so a changed space counts as a difference. The loop
            // carries on after one, and a single run names every file that differs.
            if (gen::readFile(file) != text) {
                std::fprintf(stderr, "make_scenery: %s differs from what this tool writes\n", file.c_str());
                ++problems;
            }
            continue;
        }
        std::filesystem::create_directories(file.parent_path());
        // Binary mode keeps line ends as they are in the text on all platforms, which the exact
        // comparison of --check depends on.
        std::ofstream out(file, std::ios::binary);
        out << text;
        // A file that could not be opened fails here as well, since writing to such a stream
        // leaves it failed. Files written earlier in the run stay in place.
        if (!out) {
            std::fprintf(stderr, "make_scenery: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    if (check && problems) return 1;
    std::printf("make_scenery: %s %zu files in %s\n", check ? "checked" : "wrote", files.size(), dir.c_str());
    return 0;
}

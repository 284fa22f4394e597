#pragma once
// The ground of the three settings, as long as a level asks: the street, the harbour
// quay and the rooftops. The level runs along world x from a closed start at x = +5.8
// toward its far end (screen right is world -x); the ground is at y = 0 on the layer
// "Environment", the play depth z runs from -3.4 to 2.8 between two invisible walls.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/level_nodes.h"
#include "tools/level_table.h"

namespace lv {

constexpr float kStartWall = 5.8f;   // x of what closes the start
constexpr float kFloorStart = 13.5f; // the ground reaches past the start wall, out of the camera's sight
constexpr float kFloorBeyond = 9.4f; // and past the far end
constexpr float kBackZ = -3.55f, kFrontZ = 2.95f;  // centres of the invisible walls that bound the depth

// The ground from the start to beyond the far end.
struct Span {
    float from, to;  // from > to
    float length() const { return from - to; }
    float centre() const { return (from + to) / 2; }
};
inline Span groundOf(const LevelRow& l) { return {kFloorStart, l.end - kFloorBeyond}; }

// Invisible walls along the front and back of the play depth, tall enough that no jump clears them.
// Not on "Environment": the fighters' wall tests look there, and a wall running beside a fighter
// pressed against it would read as a wall ahead, so he could no longer walk along it.
inline void depthBounds(Node& root, Span g) {
    for (auto [name, z] : {std::pair{"BoundaryBack", kBackZ}, std::pair{"BoundaryFront", kFrontZ}}) {
        Node b = group(name);
        b.layer = "Default";
        b.position = V3{g.centre(), 1.5f, z};
        b.scale = V3{g.length(), 3, 0.3f};
        b.collider = true;
        b.colliderCenter = V3{0, 1.5f, 0};
        b.colliderSize = V3{1, 4, 1};
        root.add(b);
    }
}

// A wall across the whole depth; its collider reaches high above it.
inline Node crossWall(const std::string& name, float x, float height, float zFrom, float zTo, const Mat& face,
                      const Mat& cap, const Mat& base) {
    Node w = box(name, {x, height / 2, (zFrom + zTo) / 2}, {0.6f, height, zTo - zFrom}, face).on("Environment").solid();
    w.colliderCenter = V3{0, 1.5f, 0};
    w.colliderSize = V3{1.3f, 4, 1};
    w.add(box("Cap", {0, 0.52f, 0}, {1.3f, 0.05f, 1.01f}, cap));
    w.add(box("Base", {0, -0.45f, 0}, {1.15f, 0.1f, 1.005f}, base));
    return w;
}

namespace street {

inline const Mat asphalt{"asphalt", "#3b3f48"}, paving{"paving", "#a39c8f"}, curb{"curb", "#d3cdc0"},
    joint{"joint", "#8a8478"}, lane{"lane", "#e8e4d6"}, brick{"brick", "#8e3b2c"}, brickCap{"brickCap", "#b8b0a2"},
    brickBase{"brickBase", "#5e2a22"}, drumBody{"drum", "#2f6f8f"}, drumRim{"drumRim", "#264f63"},
    railing{"railing", "#5b6b63"};

inline Node drum(const std::string& name, float x, float z) {
    Node d = shape(name, "Cylinder", {x, 0.5f, z}, {0.8f, 1, 0.8f}, drumBody).on("Environment").solid();
    d.colliderSize = V3{1.04f, 1, 1.04f};
    d.add(shape("Rim", "Cylinder", {0, 0.3f, 0}, {1.04f, 0.06f, 1.04f}, drumRim));
    return d;
}

constexpr float kTrafficZ = -7.3f;        // centre of the road the traffic drives on, behind a wide pavement
constexpr float kTrafficSetBack = -7.0f;  // how far the backdrop's buildings stand back from it

// The brick wall at the start with two drums before it, the road works at the far end.
inline void ends(Node& root, const LevelRow& l) {
    root.add(crossWall("WallLeft", kStartWall, 3.2f, -5, 6, brick, brickCap, brickBase));
    root.add(crossWall("WallRight", l.end - 1.7f, 3.2f, -5, 6, brick, brickCap, brickBase));
    root.add(copyOf("Levels/Props/Cone", "Cone0", {l.end + 1.2f, 0, -2.8f}));
    root.add(copyOf("Levels/Props/Cone", "Cone1", {l.end + 0.9f, 0, 2.3f}));
    root.add(copyOf("Levels/Props/Cone", "Cone2", {l.end + 2.0f, 0, 2.5f}));
    root.add(copyOf("Levels/Props/Barrier", "Barrier", {l.end, 0, -0.2f}));
    root.add(drum("Drum0", 4.4f, -2.6f));
    root.add(drum("Drum1", 3.5f, -2.9f));
}

// The pavement the fight is on when the traffic passes behind: it runs back to a kerb
// with a guard rail, then the traffic's own road, a far pavement and the houses.
inline void promenade(Node& root, Span g) {
    const float c = g.centre(), len = g.length();
    root.add(box("Sidewalk", {c, -0.5f, -0.2f}, {len, 1, 7.6f}, paving).on("Environment").solid());
    root.add(box("Kerb", {c, 0.06f, -4.05f}, {len, 0.14f, 0.22f}, curb));
    root.add(box("SidewalkFar", {c, -0.5f, -11.85f}, {len, 1, 2.9f}, paving));
    int i = 0;
    for (float x = 11; x > g.to; x -= 2) root.add(mark(num("PavingJoint", i++), x, -0.2f, 0.05f, 7.6f, joint));
    i = 0;
    for (float x = 12; x > g.to; x -= 2.5f) root.add(box(num("RailPost", i++), {x, 0.45f, -3.8f}, {0.07f, 0.9f, 0.07f}, railing));
    root.add(box("Rail", {c, 0.9f, -3.8f}, {len, 0.07f, 0.07f}, railing));
    root.add(box("RailLow", {c, 0.5f, -3.8f}, {len, 0.05f, 0.05f}, railing));
    root.add(copyOf("Levels/Props/Traffic", "Traffic", {0, 0, kTrafficZ}));
}

// The road between two pavements, with its markings, lamps and street furniture; road
// works close the far end. With traffic, the fight is on a wide pavement and the road with
// the traffic runs behind it.
inline void build(Node& root, const LevelRow& l) {
    const Span g = groundOf(l);
    const float c = g.centre(), len = g.length();
    const bool road = !l.traffic;
    if (l.tilingRoad) {
        // Pieces of road with their pavements, lamps and depth bounds that jump ahead of whoever walks on.
        root.add(copyOf("Levels/Props/TilingRoad", "TilingRoad", {kFloorStart, 0, 0}));
        ends(root, l);
        return;
    }
    if (road) {
        root.add(box("Road", {c, -0.5f, 1.05f}, {len, 1, 5.1f}, asphalt).on("Environment").solid());
        root.add(box("Sidewalk", {c, -0.5f, -3.5f}, {len, 1, 4}, paving).on("Environment").solid());
        root.add(mark("Curb", c, -1.45f, len, 0.22f, curb, 0.004f));
    } else {
        promenade(root, g);
    }
    root.add(box("SidewalkFront", {c, -0.5f, 5.8f}, {len, 1, 4.4f}, paving).on("Environment").solid());
    if (road) root.add(mark("CurbFront", c, 3.6f, len, 0.22f, curb, 0.004f));
    int i = 0;
    if (road)
        for (float x = 11; x > g.to; x -= 2) root.add(mark(num("PavingJoint", i++), x, -3.4f, 0.05f, 3.6f, joint));
    i = 0;
    for (float x = 11; x > g.to; x -= 3) root.add(mark(num("FrontJoint", i++), x, 5.8f, 0.05f, 4.4f, joint));
    root.add(mark("FrontJointLong", c, 5.0f, len, 0.05f, joint));
    if (road) {
        i = 0;
        for (float x = 8.5f; x >= l.end - 3; x -= 5) root.add(mark(num("LaneDash", i++), x, 1.6f, 2.2f, 0.14f, lane, 0.004f));
        const float crossing = std::round(l.end / 2);
        for (i = 0; i < 6; ++i) root.add(mark(num("Crosswalk", i), crossing - 1.1f * float(i), 1.05f, 0.55f, 4.7f, lane, 0.005f));
    }
    depthBounds(root, g);

    i = 0;
    for (float x = 2; x >= l.end; x -= 12) root.add(copyOf("Levels/Props/StreetLamp", num("StreetLamp", i++), {x, 0, road ? -4.6f : -3.6f}));
    // A bench, a bin and a hydrant in turn along the back pavement, between the lamps (with
    // traffic behind, the pavement is all play and there are none).
    const char* const furniture[] = {"Bench", "TrashBin", "Hydrant"};
    int counts[3] = {0, 0, 0};
    i = 0;
    for (float x = -7; road && x > l.end + 4; x += (i % 3 == 2 ? -12.5f : -4.5f), ++i) {
        const int k = i % 3;
        const std::string stem = k == 0 ? "Bench" : k == 1 ? "Bin" : "Hydrant";
        root.add(copyOf(std::string("Levels/Props/") + furniture[k], num(stem, counts[k]++), {x, 0, -4.3f}));
    }
    ends(root, l);
}

}  // namespace street

namespace harbour {

inline const Mat concrete{"concrete", "#85817a"}, slab{"slab", "#6f6b64"}, coping{"coping", "#c9c2b2"},
    quayWall{"quayWall", "#4d5356"}, safety{"safety", "#e0b22a"}, rail{"rail", "#5d6063"}, shed{"shed", "#6d7a80"},
    shedRib{"shedRib", "#5a666c"}, shedDoor{"shedDoor", "#3f4a50"}, shedCap{"shedCap", "#b9bfc2"};

constexpr float kEdge = -6.9f, kFront = 8.4f;  // z of the water's edge behind and of the quay's front

// The quay: concrete from the front to the water's edge behind, where the bollards stand
// (the sea itself is the backdrop's); crane rails, clusters of container stacks with
// gantry cranes over them and flood lights, with the sea between; a shed wall at the
// start and a stack of containers across the way at the far end.
inline void build(Node& root, const LevelRow& l, int seed) {
    const Span g = groundOf(l);
    const float c = g.centre(), len = g.length();
    const float depth = kFront - kEdge, mid = (kFront + kEdge) / 2;
    root.add(box("Quay", {c, -0.5f, mid}, {len, 1, depth}, concrete).on("Environment").solid());
    root.add(box("QuayEdge", {c, 0.05f, kEdge + 0.18f}, {len, 0.1f, 0.36f}, coping));
    root.add(box("QuayWall", {c, -1.2f, kEdge - 0.1f}, {len, 2.4f, 0.2f}, quayWall));
    int i = 0;
    for (float x = 10; x > g.to; x -= 4) root.add(mark(num("SlabJoint", i++), x, mid, 0.06f, depth, slab));
    root.add(mark("SafetyLine", c, -6.1f, len, 0.12f, safety, 0.004f));
    root.add(mark("SafetyLineFront", c, 3.4f, len, 0.12f, safety, 0.004f));
    root.add(mark("RailFront", c, -3.95f, len, 0.1f, rail, 0.004f));
    root.add(mark("RailBack", c, -6.6f, len, 0.1f, rail, 0.004f));
    depthBounds(root, g);

    // The shed at the start: corrugated metal with a roller door.
    Node start = crossWall("ShedWall", kStartWall, 4.4f, kEdge, kFront, shed, shedCap, shedDoor);
    for (int r = 0; r < 9; ++r)
        start.add(box(num("Rib", r), {-0.55f, 0, -0.44f + 0.11f * float(r)}, {0.12f, 1, 0.03f}, shedRib));
    start.add(box("Door", {-0.56f, -0.2f, 0.0f}, {0.08f, 0.6f, 0.25f}, shedDoor));
    root.add(start);

    i = 0;
    for (float x = 3; x > l.end + 2; x -= 8) root.add(copyOf("Levels/Props/Harbour/Bollard", num("Bollard", i++), {x, 0, -6.45f}));
    // Clusters of stacks with a crane over them, the sea showing between.
    const char* const colours[] = {"Red", "Blue", "Green", "Orange"};
    int stacks = 0, cranes = 0, lights = 0;
    for (float x = -8 - float(seed % 5); x > l.end - 2; x -= 30 + float(seed % 3) * 4) {
        const int width = 2 + (cranes + seed) % 2;  // stacks side by side
        for (int k = 0; k < width; ++k) {
            const int height = 1 + (stacks * 5 + seed) % 2;
            for (int h = 0; h < height; ++h) {
                const char* colour = colours[(stacks * 3 + h * 5 + seed) % 4];
                root.add(copyOf(std::string("Levels/Props/Harbour/Container") + colour, num("Container", stacks * 2 + h),
                                {x - 6.3f * float(k), 2.6f * float(h), -5.35f}));
            }
            ++stacks;
        }
        root.add(copyOf("Levels/Props/Harbour/Crane", num("Crane", cranes++), {x - 3.15f * float(width - 1), 0, -5.35f}));
        root.add(copyOf("Levels/Props/Harbour/FloodLight", num("FloodLight", lights++), {x + 8, 0, -6.3f}));
    }

    // The far end: containers across the way, two high.
    Node end = group("ContainerStack");
    end.layer = "Environment";
    end.position = V3{l.end, 0, 0};
    end.collider = true;
    end.colliderCenter = V3{-1.2f, 5, -0.5f};
    end.colliderSize = V3{2.6f, 10, 13};
    const std::pair<const char*, V3> parts[] = {{"ContainerBlue", {-1.22f, 0, -3.9f}}, {"ContainerGreen", {-1.25f, 0, 2.2f}},
                                                {"ContainerRed", {-1.3f, 2.6f, -1.0f}}};
    for (const auto& [kind, at] : parts) {
        Node n = copyOf(std::string("Levels/Props/Harbour/") + kind, kind, at);
        n.rotation = V3{0, 90, 0};
        end.add(n);
    }
    root.add(end);
}

}  // namespace harbour

namespace rooftop {

inline const Mat tar{"tar", "#6e6862"}, seam{"seam", "#5a5550"}, stone{"stone", "#b9b1a3"}, plank{"plank", "#8b6a45"},
    brickRed{"brickRed", "#8a4636"}, brickTan{"brickTan", "#a08466"}, concreteGrey{"concreteGrey", "#6f767c"},
    capStone{"capStone", "#c2baac"}, capDark{"capDark", "#4a3b33"}, door{"door", "#4b5a62"};

constexpr float kRoofBack = -5.6f, kRoofFront = 4.2f;  // z of the roofs' back and front edges

inline const Mat& wallOf(int building) {
    const Mat* walls[] = {&brickRed, &brickTan, &concreteGrey};
    return *walls[building % 3];
}

// Roofs of neighbouring buildings with gaps between them (pits: a kill box below each),
// parapets at the back, the roof's clutter behind the play depth; a stair house at the
// start and the higher wall of the next building at the far end.
inline void build(Node& root, const LevelRow& l, int seed) {
    const Span g = groundOf(l);
    std::vector<PitEntry> pits = l.pits;
    std::sort(pits.begin(), pits.end(), [](const PitEntry& a, const PitEntry& b) { return a.x > b.x; });
    std::vector<Span> roofs;
    float from = g.from;
    for (const PitEntry& p : pits) {
        roofs.push_back({from, p.x + p.width / 2});
        from = p.x - p.width / 2;
    }
    roofs.push_back({from, g.to});

    const float depth = kRoofFront - kRoofBack, mid = (kRoofFront + kRoofBack) / 2;
    for (size_t b = 0; b < roofs.size(); ++b) {
        const Span r = roofs[b];
        const int building = int(b) + seed;
        const std::string n = std::to_string(b);
        root.add(box("Building" + n, {r.centre(), -8.3f, mid}, {r.length(), 16, depth}, wallOf(building)));
        root.add(box("Roof" + n, {r.centre(), -0.15f, mid}, {r.length(), 0.3f, depth}, tar).on("Environment").solid());
        // A low parapet along the front, and only a ledge behind, over which the lower roofs around show.
        Node parapet = box("Parapet" + n, {r.centre(), 0.175f, kRoofFront - 0.15f}, {r.length(), 0.35f, 0.3f}, wallOf(building));
        parapet.add(box("Cap", {0, 0.55f, 0}, {1, 0.1f, 1.25f}, capStone));
        root.add(parapet.on("Environment").solid());
        root.add(box("Ledge" + n, {r.centre(), 0.12f, kRoofBack + 0.15f}, {r.length(), 0.24f, 0.3f}, capStone));
        int s = 0;
        for (float x = r.from - 1.5f; x > r.to + 0.5f; x -= 3.2f)
            root.add(mark("Seam" + n + "_" + std::to_string(s++), x, mid, 0.06f, depth, seam));
    }
    for (size_t p = 0; p < pits.size(); ++p) {
        if (!pits[p].plank) continue;
        // Deep enough that an enemy coming at the player from either side of it finds the boards
        // under its feet instead of a drop (and stops there for good).
        Node board = box(num("Plank", int(p)), {pits[p].x, 0.03f, 0.2f}, {pits[p].width + 1.2f, 0.08f, 3.6f}, plank);
        root.add(board.on("Environment").solid());
    }
    depthBounds(root, g);

    // The stair house at the start, its door facing the roof.
    Node stairs = crossWall("StairHouse", kStartWall, 3.4f, kRoofBack, kRoofFront, brickTan, capStone, capDark);
    stairs.add(box("Door", {-0.52f, -0.2f, 0.1f}, {0.06f, 0.6f, 0.12f}, door));
    root.add(stairs);
    // The far end: the blank side wall of a taller building, a ladder up it.
    Node end = crossWall("FireWall", l.end, 7, kRoofBack, kRoofFront, brickRed, capStone, capDark);
    for (int r = 0; r < 2; ++r)
        end.add(box(num("LadderRail", r), {0.6f, -0.05f, 0.28f + 0.05f * float(r)}, {0.06f, 0.8f, 0.006f}, capDark));
    for (int r = 0; r < 9; ++r)
        end.add(box(num("LadderRung", r), {0.6f, -0.4f + 0.09f * float(r), 0.305f}, {0.05f, 0.006f, 0.05f}, capDark));
    root.add(end);

    // Clutter behind the play depth, in a rhythm that differs from building to building.
    const char* const clutter[] = {"ACUnit", "WaterTank", "Chimney", "Vent", "ACUnit", "Antenna", "Skylight"};
    int counts[7] = {};
    int i = 0;
    for (float x = 2.5f; x > l.end + 2; ++i) {
        const int k = (i * 3 + seed) % 7;
        bool overPit = false;
        for (const PitEntry& p : pits) overPit = overPit || std::fabs(x - p.x) < p.width / 2 + 1.4f;
        if (!overPit) {
            const std::string name = std::string(clutter[k]) + std::to_string(counts[k]++);
            root.add(copyOf(std::string("Levels/Props/Rooftop/") + clutter[k], name, {x, 0, -4.55f}));
        }
        x -= 3.6f + float((i * 5 + seed) % 4) * 1.1f;
    }
}

}  // namespace rooftop

}  // namespace lv

/*
 * Builds each prop as a tree of Nodes: a group at the origin whose children are boxes, cylinders
 * and spheres placed by centre and size. all() runs the builders and pairs every tree with a path
 * and a comment, the two things templateFile needs beside each other being that comment and the
 * root. Nodes point at their materials instead of owning them, so each Mat here has static storage
 * and outlives the trees. Where a prop collides, a single box on its root does the work; the
 * children are only drawn.
 */
#pragma once
// The props of the harbour and the rooftops, one template each: what stands behind and
// beside the play depth. Each stands on its origin (y = 0 at its foot).
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "tools/level_nodes.h"

namespace lv {

// The members are filled by position in all(). The first two are both strings, so swapping them
// would still compile.
struct PropFile {
    std::string path;     // under the content folder, without ".json"
    std::string comment;
    Node root;
};

namespace props {

// The id is what ties uses together inside one template: the first use writes the colour, later
// ones only a reference. Two materials with the same id in one prop would therefore both get the
// first one's colour. The false on lamp is its lit flag.
inline const Mat iron{"iron", "#24282c"}, ironCap{"ironCap", "#33393e"}, crane{"crane", "#e0b325"},
    craneDark{"craneDark", "#8a6d1a"}, cab{"cab", "#3a4046"}, glass{"glass", "#9fc4d6"}, mast{"mast", "#7d858a"},
    lamp{"lamp", "#fff1c2", false}, lampHousing{"lampHousing", "#3b4146"};

// A 20-foot container, its doors toward +x, long side along x.
inline Node container(const char* colour, const char* body, const char* ribs, const char* frame) {
    // A deque's emplace_back leaves existing elements where they are, so the Node pointers from
    // earlier calls stay valid; a vector could move them when it grows. The ids repeat for every
    // colour, which works because each container goes into its own template.
    static std::deque<Mat> mats;  // stable addresses for the three shades of each colour
    const Mat& b = mats.emplace_back(Mat{"body", body});
    const Mat& r = mats.emplace_back(Mat{"ribs", ribs});
    const Mat& f = mats.emplace_back(Mat{"frame", frame});
    // colour is only the ending of the object's name; the hex shades come in the other three
    // arguments.
    Node root = group(std::string("Container") + colour);
    root.layer = "Environment";
    root.collider = true;
    root.colliderCenter = V3{0, 1.3f, 0};
    root.colliderSize = V3{6.06f, 2.59f, 2.44f};
    root.add(box("Body", {0, 1.3f, 0}, {6.06f, 2.5f, 2.36f}, b));
    // The body's front face is at z = 2.36 / 2 = 1.18. A rib spans 1.17 to 1.21, so it is sunk
    // slightly into the wall yet stays inside the 1.22 reached by the base and top.
    for (int i = 0; i < 9; ++i)
        root.add(box(num("Rib", i), {-2.6f + 0.58f * float(i), 1.3f, 1.19f}, {0.14f, 2.3f, 0.04f}, r));
    root.add(box("Doors", {3.04f, 1.3f, 0}, {0.05f, 2.4f, 2.3f}, r));
    // The bars start at x = 3.06, just inside the doors' outer face at 3.065, so no gap shows
    // between them.
    for (int i = 0; i < 2; ++i)
        root.add(box(num("DoorBar", i), {3.08f, 1.3f, -0.5f + 1.0f * float(i)}, {0.04f, 2.3f, 0.05f}, f));
    root.add(box("Base", {0, 0.06f, 0}, {6.06f, 0.12f, 2.44f}, f));
    root.add(box("Top", {0, 2.55f, 0}, {6.06f, 0.08f, 2.44f}, f));
    return root;
}

// A cast-iron bollard with its rounded head.
inline Node bollard() {
    // The parts overlap in height: foot 0 to 0.08, post 0.04 to 0.44, head 0.36 to 0.56. The
    // flattened sphere hides the post's end.
    Node root = group("Bollard");
    root.layer = "Environment";
    root.collider = true;
    root.colliderCenter = V3{0, 0.25f, 0};
    root.colliderSize = V3{0.4f, 0.5f, 0.4f};
    root.add(shape("Foot", "Cylinder", {0, 0.04f, 0}, {0.5f, 0.08f, 0.5f}, ironCap));
    root.add(shape("Post", "Cylinder", {0, 0.24f, 0}, {0.34f, 0.4f, 0.34f}, iron));
    root.add(shape("Head", "Sphere", {0, 0.46f, 0}, {0.46f, 0.2f, 0.46f}, iron));
    return root;
}

// A gantry crane that straddles a row of stacks: four legs, two girders along x, a
// trolley with its cab and the spreader hanging from it.
inline Node gantry() {
    // The root gets no layer and no collider, so the crane is written as drawn shapes alone.
    Node root = group("Crane");
    // halfSpan is measured along x and halfDepth along z, both to the leg centres; height is the
    // top of the legs. The other parts are placed from these three.
    constexpr float halfSpan = 6.6f, halfDepth = 1.45f, height = 7;
    for (int sx = -1; sx <= 1; sx += 2) {
        // R is the -x side and L the +x side; the digit is 0 at the back and 1 at the front,
        // giving LegR0 to LegL1.
        for (int sz = -1; sz <= 1; sz += 2)
            root.add(box(num(sx < 0 ? "LegR" : "LegL", sz < 0 ? 0 : 1), {halfSpan * float(sx), height / 2, halfDepth * float(sz)},
                         {0.5f, height, 0.5f}, crane));
        root.add(box(sx < 0 ? "SillR" : "SillL", {halfSpan * float(sx), 0.3f, 0}, {0.9f, 0.6f, 2 * halfDepth + 0.8f}, craneDark));
        root.add(box(sx < 0 ? "TieR" : "TieL", {halfSpan * float(sx), height - 1.6f, 0}, {0.35f, 0.35f, 2 * halfDepth}, crane));
    }
    for (int sz = -1; sz <= 1; sz += 2)
        root.add(box(sz < 0 ? "GirderBack" : "GirderFront", {0, height + 0.35f, halfDepth * float(sz)}, {2 * halfSpan + 0.8f, 0.8f, 0.45f}, crane));
    // The trolley, cab, window and spreader share x = 1.6, and the cables hang 0.6 to either side
    // of it, at 1.0 and 2.2. Moving the trolley means changing all of them.
    root.add(box("Trolley", {1.6f, height + 1.05f, 0}, {2.2f, 0.7f, 2 * halfDepth + 0.6f}, craneDark));
    root.add(box("Cab", {1.6f, height - 0.5f, halfDepth + 0.1f}, {1.4f, 1.0f, 1.0f}, cab));
    root.add(box("CabWindow", {1.6f, height - 0.45f, halfDepth + 0.61f}, {1.2f, 0.55f, 0.02f}, glass));
    // The cables' lower ends are at 6.7 - 0.8 = 5.9, inside the spreader, which spans 5.725 to
    // 5.975.
    for (int i = 0; i < 2; ++i) root.add(box(num("Cable", i), {1.0f + 1.2f * float(i), height - 0.3f, 0}, {0.05f, 1.6f, 0.05f}, iron));
    root.add(box("Spreader", {1.6f, height - 1.15f, 0}, {3.2f, 0.25f, 1.3f}, crane));
    return root;
}

// A flood light mast with its row of lamps facing the quay.
inline Node floodLight() {
    Node root = group("FloodLight");
    root.layer = "Environment";
    root.collider = true;
    // The collider covers y = 0 to 6, while the mast rises to 8; the lamp frame up there has no
    // collision.
    root.colliderCenter = V3{0, 3, 0};
    root.colliderSize = V3{0.5f, 6, 0.5f};
    root.add(shape("Foot", "Cylinder", {0, 0.15f, 0}, {0.6f, 0.3f, 0.6f}, mast));
    root.add(shape("Mast", "Cylinder", {0, 4, 0}, {0.24f, 8, 0.24f}, mast));
    root.add(box("Frame", {0, 8, 0.2f}, {2.2f, 0.9f, 0.2f}, lampHousing));
    for (int i = 0; i < 3; ++i) root.add(box(num("Lamp", i), {-0.7f + 0.7f * float(i), 8, 0.31f}, {0.5f, 0.6f, 0.04f}, lamp).noShadows());
    return root;
}

inline const Mat metal{"metal", "#aeb3b5"}, metalDark{"metalDark", "#6f7578"}, grille{"grille", "#3d4245"},
    wood{"wood", "#7a5234"}, band{"band", "#3a3a3a"}, brick{"brick", "#8a4636"}, cap{"cap", "#c2baac"},
    soot{"soot", "#2d2a28"}, pipe{"pipe", "#8d9497"}, pane{"pane", "#a9cbe0"};

// An air-conditioning unit: a cabinet with the fan's grille on top.
inline Node acUnit() {
    Node root = group("ACUnit");
    root.layer = "Environment";
    root.collider = true;
    root.colliderCenter = V3{0, 0.5f, 0};
    root.colliderSize = V3{1.5f, 1, 1.1f};
    root.add(box("Cabinet", {0, 0.5f, 0}, {1.5f, 0.9f, 1.1f}, metal));
    root.add(box("Plinth", {0, 0.03f, 0}, {1.6f, 0.06f, 1.2f}, metalDark));
    root.add(shape("Fan", "Cylinder", {0.2f, 0.97f, 0}, {0.8f, 0.04f, 0.8f}, grille));
    for (int i = 0; i < 4; ++i) root.add(box(num("Louvre", i), {-0.55f, 0.3f + 0.13f * float(i), 0.56f}, {0.3f, 0.04f, 0.02f}, grille));
    return root;
}

// A wooden water tank on a steel stand, with a pointed lid.
inline Node waterTank() {
    Node root = group("WaterTank");
    // The leg number comes from both signs: sx adds 0 or 2 and sz adds 0 or 1, so the names run
    // from Leg0 to Leg3 without repeats.
    for (int sx = -1; sx <= 1; sx += 2)
        for (int sz = -1; sz <= 1; sz += 2)
            root.add(box(num("Leg", (sx + 1) + (sz + 1) / 2), {0.7f * float(sx), 0.8f, 0.5f * float(sz)}, {0.1f, 1.6f, 0.1f}, band));
    root.add(box("Deck", {0, 1.62f, 0}, {1.9f, 0.08f, 1.5f}, band));
    root.add(shape("Tank", "Cylinder", {0, 2.7f, 0}, {1.8f, 2.1f, 1.8f}, wood));
    for (int i = 0; i < 3; ++i) root.add(shape(num("Hoop", i), "Cylinder", {0, 1.95f + 0.7f * float(i), 0}, {1.83f, 0.05f, 1.83f}, band));
    // The sphere's centre is at the tank's top, 2.7 + 1.05 = 3.75, so its lower half is hidden and
    // the upper half forms the lid.
    root.add(shape("Lid", "Sphere", {0, 3.75f, 0}, {1.9f, 0.7f, 1.9f}, soot));
    return root;
}

// A brick chimney stack with its stone cap and two pots.
inline Node chimney() {
    Node root = group("Chimney");
    // The parts stack exactly: bricks to 2.2, cap to 2.3, pots from 2.3 to 2.6. A new stack height
    // means shifting everything above it.
    root.add(box("Stack", {0, 1.1f, 0}, {0.8f, 2.2f, 0.7f}, brick));
    root.add(box("Cap", {0, 2.25f, 0}, {0.95f, 0.1f, 0.85f}, cap));
    for (int i = 0; i < 2; ++i) root.add(shape(num("Pot", i), "Cylinder", {-0.18f + 0.36f * float(i), 2.45f, 0}, {0.2f, 0.3f, 0.2f}, soot));
    return root;
}

// Vent pipes with their rain hoods.
inline Node vent() {
    Node root = group("Vent");
    const float heights[] = {0.9f, 1.4f};
    for (int i = 0; i < 2; ++i) {
        // Centring the pipe at h / 2 keeps its foot at y = 0 for any height, and the hood follows
        // h. The loop count must match the heights array.
        const float x = -0.25f + 0.5f * float(i), h = heights[i];
        root.add(shape(num("Pipe", i), "Cylinder", {x, h / 2, 0}, {0.22f, h, 0.22f}, pipe));
        root.add(shape(num("Hood", i), "Cylinder", {x, h + 0.05f, 0}, {0.36f, 0.08f, 0.36f}, metalDark));
    }
    return root;
}

// A television aerial on a thin mast.
inline Node antenna() {
    Node root = group("Antenna");
    root.add(box("Foot", {0, 0.05f, 0}, {0.4f, 0.1f, 0.4f}, metalDark));
    root.add(shape("Mast", "Cylinder", {0, 1.6f, 0}, {0.06f, 3.2f, 0.06f}, pipe));
    const float widths[] = {1.2f, 0.9f, 0.6f};
    for (int i = 0; i < 3; ++i) root.add(box(num("Bar", i), {0, 2.4f + 0.3f * float(i), 0}, {widths[i], 0.04f, 0.04f}, pipe));
    return root;
}

// A skylight: a low frame with its panes.
inline Node skylight() {
    Node root = group("Skylight");
    root.add(box("Frame", {0, 0.25f, 0}, {1.6f, 0.5f, 1.0f}, metalDark));
    // The panes start at 0.49, a little below the frame's top at 0.5, and the bar sinks into the
    // panes likewise, so no two faces share a plane.
    root.add(box("Panes", {0, 0.51f, 0}, {1.45f, 0.04f, 0.85f}, pane));
    root.add(box("Bar", {0, 0.54f, 0}, {0.05f, 0.03f, 0.88f}, metalDark));
    return root;
}

// Builds every tree afresh on each call, and each call also adds twelve container materials to the
// static store.
inline std::vector<PropFile> all() {
    std::vector<PropFile> files;
    const char* h = "Levels/Props/Harbour/";
    const char* r = "Levels/Props/Rooftop/";
    files.push_back({std::string(h) + "Bollard", "A mooring bollard on the quay's edge.", bollard()});
    // The path's ending and the name passed to container() are spelled separately, so a new colour
    // must be given in both.
    files.push_back({std::string(h) + "ContainerRed", "A 20-foot shipping container, doors toward +x.",
                     container("Red", "#a8432f", "#8e3625", "#5c2a20")});
    files.push_back({std::string(h) + "ContainerBlue", "A 20-foot shipping container, doors toward +x.",
                     container("Blue", "#2f5d8c", "#264d75", "#1d3550")});
    files.push_back({std::string(h) + "ContainerGreen", "A 20-foot shipping container, doors toward +x.",
                     container("Green", "#3f7a4a", "#32653c", "#24452b")});
    files.push_back({std::string(h) + "ContainerOrange", "A 20-foot shipping container, doors toward +x.",
                     container("Orange", "#d0772e", "#b26324", "#6d3c18")});
    files.push_back({std::string(h) + "Crane", "A gantry crane over the container stacks.", gantry()});
    files.push_back({std::string(h) + "FloodLight", "A flood light mast of the quay.", floodLight()});
    files.push_back({std::string(r) + "ACUnit", "An air-conditioning unit on a roof.", acUnit()});
    files.push_back({std::string(r) + "WaterTank", "A wooden water tank on its stand.", waterTank()});
    files.push_back({std::string(r) + "Chimney", "A brick chimney stack.", chimney()});
    files.push_back({std::string(r) + "Vent", "Two vent pipes.", vent()});
    files.push_back({std::string(r) + "Antenna", "A television aerial.", antenna()});
    files.push_back({std::string(r) + "Skylight", "A skylight.", skylight()});
    return files;
}

}  // namespace props

}  // namespace lv

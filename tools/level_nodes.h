#pragma once
// Scene objects as the level generator writes them into templates: plain boxes and
// shapes with a colour, colliders, nested templates, and components given as JSON.
// Materials are shared within a file: the first use of a name carries its "$id", the
// later ones a "$ref".
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tools/level_json.h"

namespace lv {

using lj::J;

struct V3 {
    float x = 0, y = 0, z = 0;
};

struct Mat {
    const char* id;
    const char* color;  // "#rrggbb"
    bool lit = true;
};

struct Node {
    std::string name;
    std::string tmpl;   // a copy of this template, when set
    std::string tag;
    std::string layer;
    bool active = true;
    std::optional<V3> position, rotation, scale;

    // A shape to draw (Box, Cylinder, Sphere, Capsule) in its material.
    std::string mesh;
    const Mat* mat = nullptr;
    bool shadows = true;

    // A box collider: the object's unit box unless given a centre and size.
    bool collider = false, trigger = false;
    std::optional<V3> colliderCenter, colliderSize;

    std::vector<J> components;  // further components, {"type": ..., "fields": {...}}
    std::vector<Node> children;
    J overrides = J::object();   // of a template copy, by object path

    Node& at(V3 p) { position = p; return *this; }
    Node& turned(V3 r) { rotation = r; return *this; }
    Node& sized(V3 s) { scale = s; return *this; }
    Node& on(const char* l) { layer = l; return *this; }
    Node& solid() { collider = true; return *this; }
    Node& noShadows() { shadows = false; return *this; }
    Node& add(Node child) { children.push_back(std::move(child)); return children.back(); }
    Node& with(J component) { components.push_back(std::move(component)); return *this; }

    J json(std::set<std::string>& materialsSeen) const {
        J o = J::object();
        if (!tmpl.empty()) o.set("template", tmpl);
        o.set("name", name);
        if (!tag.empty()) o.set("tag", tag);
        if (!layer.empty()) o.set("layer", layer);
        if (!active) o.set("active", false);
        if (position) o.set("position", J::vec(position->x, position->y, position->z));
        if (rotation) o.set("rotation", J::vec(rotation->x, rotation->y, rotation->z));
        if (scale) o.set("scale", J::vec(scale->x, scale->y, scale->z));
        J comps = J::array();
        if (!mesh.empty() && mat) {
            J m = J::object();
            if (materialsSeen.insert(mat->id).second) {
                m.set("$id", mat->id);
                m.set("color", mat->color);
                if (!mat->lit) m.set("lit", false);
            } else {
                m.set("$ref", mat->id);
            }
            J f = J::object();
            f.set("mesh", mesh);
            f.set("material", m);
            if (!shadows) f.set("castShadows", false);
            J c = J::object();
            c.set("type", "MeshRenderer");
            c.set("fields", f);
            comps.push(c);
        }
        if (collider) {
            J c = J::object();
            c.set("type", "BoxCollider");
            J f = J::object();
            if (trigger) f.set("isTrigger", true);
            if (colliderCenter) f.set("center", J::vec(colliderCenter->x, colliderCenter->y, colliderCenter->z));
            if (colliderSize) f.set("size", J::vec(colliderSize->x, colliderSize->y, colliderSize->z));
            if (!f.empty()) c.set("fields", f);
            comps.push(c);
        }
        for (const J& c : components) comps.push(c);
        if (!comps.empty()) o.set("components", comps);
        if (!overrides.empty()) o.set("overrides", overrides);
        if (!children.empty()) {
            J kids = J::array();
            kids.itemsOnLines();
            for (const Node& k : children) kids.push(k.json(materialsSeen));
            o.set("children", kids);
        }
        return o;
    }
};

inline std::string num(const std::string& stem, int i) { return stem + std::to_string(i); }

// A drawn shape: centre, size, material.
inline Node shape(std::string name, const char* mesh, V3 centre, V3 size, const Mat& m) {
    Node n;
    n.name = std::move(name);
    n.mesh = mesh;
    n.mat = &m;
    n.position = centre;
    n.scale = size;
    return n;
}
inline Node box(std::string name, V3 centre, V3 size, const Mat& m) { return shape(std::move(name), "Box", centre, size, m); }

// A flat marking on the ground (paint, joints): drawn just above it and casting no shadow.
inline Node mark(std::string name, float x, float z, float length, float depth, const Mat& m, float lift = 0.003f) {
    return box(std::move(name), {x, lift, z}, {length, 0.01f, depth}, m).noShadows();
}

// A copy of a template at a place.
inline Node copyOf(std::string tmpl, std::string name, V3 at) {
    Node n;
    n.tmpl = std::move(tmpl);
    n.name = std::move(name);
    n.position = at;
    return n;
}

// An empty group object.
inline Node group(std::string name) {
    Node n;
    n.name = std::move(name);
    return n;
}

inline J component(const char* type, J fields = J::object()) {
    J c = J::object();
    c.set("type", type);
    if (!fields.empty()) c.set("fields", std::move(fields));
    return c;
}

// A whole template file.
inline std::string templateFile(const std::string& comment, const Node& root) {
    std::set<std::string> seen;
    J doc = J::object();
    doc.set("type", "template");
    doc.set("root", root.json(seen));
    std::string head;
    for (size_t from = 0; from <= comment.size();) {
        size_t end = comment.find('\n', from);
        if (end == std::string::npos) end = comment.size();
        head += "// " + comment.substr(from, end - from) + "\n";
        from = end + 1;
    }
    return head + doc.print() + "\n";
}

}  // namespace lv

/*
 * Turns templates and live object trees into fresh copies, and writes a live tree out as template
 * JSON. Copying runs in two passes: the first builds every object and component and maps each
 * original to its copy, the second copies fields with that map complete. World copies do both
 * inside a build scope, so placement and field values are settled before the scope ends. The
 * writer walks the tree the other way, naming references by path and leaving out values that equal
 * the defaults.
 */
#include "engine/core/object_template.h"

#include <unordered_map>

#include "engine/core/component_registry.h"
#include "engine/core/detail/field_json.h"
#include "engine/core/field_copy.h"
#include "engine/core/layers.h"
#include "engine/core/load_timing.h"
#include "engine/core/world.h"

namespace sb {

// The static gives callers one shared instance for the life of the program. The predicate accepts
// a null-free match by actual type, so a component or a ProtoNode is refused.
const RefKind& sceneObjectRefKind() {
    static const RefKind kind{typeid(SceneObject).name(), true,
                              [](Object* o) { return dynamic_cast<SceneObject*>(o) != nullptr; }};
    return kind;
}

// Defined here because the header only forward-declares Component, and destroying the owned
// instances needs its full type.
ProtoNode::ProtoNode() = default;
ProtoNode::~ProtoNode() = default;
ObjectTemplate::ObjectTemplate() : root_(std::make_unique<ProtoNode>()) {}
ObjectTemplate::~ObjectTemplate() = default;

// Walks one path segment per round and takes the first child with that name, so later siblings of
// the same name can't be reached. For "a/b" it steps to a, then b; a missing segment ends the walk
// with null. Empty segments are skipped, so "a//b" finds the same node.
ProtoNode* ProtoNode::find(std::string_view path) {
    ProtoNode* n = this;
    while (!path.empty() && n) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        ProtoNode* next = nullptr;
        for (auto& c : n->children)
            if (c->name == part) { next = c.get(); break; }
        n = next;
    }
    return n;
}

namespace {

using Pending = std::vector<std::pair<std::pair<const ComponentType*, Component*>, Component*>>;

// Runs the same type's field visit over source and target, which lets the copier pair the fields;
// both components must be of this type.
void visitBoth(FieldCopier& copier, const ComponentType& type, Component& from, Component& to) {
    copier.copy([&](FieldVisitor& v) { type.visitFields(from, v); }, [&](FieldVisitor& v) { type.visitFields(to, v); });
}

// First pass for a template: creates the tree parents first, since local placement is relative to
// the parent. It only queues components, because a field may refer to an object that a later
// sibling or child has yet to create.
SceneObject* buildFromProto(World& w, const ProtoNode& p, SceneObject* parent, FieldCopier& copier, Pending& pending) {
    SceneObject* o = w.create(p.name, parent);
    o->setTag(p.tag);
    o->setLayer(p.layer);
    o->setLocalPosition(p.position);
    o->setLocalRotation(p.rotation);
    o->setLocalScale(p.scale);
    if (!p.active) o->setActive(false);
    // Only a copy without a parent takes this flag; under a parent it is ignored.
    if (p.keepOnSceneLoad && !parent) o->setKeepOnSceneLoad(true);
    copier.map(&p, o);
    for (const auto& pc : p.components) {
        Component* c = o->add(*pc.type);
        // A component that can't be added is left out of both the map and the queue, and the rest
        // of the object is still built.
        if (!c) continue;
        if (!pc.enabled) c->setEnabled(false);
        copier.map(pc.instance.get(), c);
        pending.push_back({{pc.type, pc.instance.get()}, c});
    }
    for (const auto& k : p.children) buildFromProto(w, *k, o, copier, pending);
    return o;
}

// The same first pass with a live object as the source. Objects and components already marked
// destroyed are passed over, so they get no copy and no map entry.
SceneObject* buildFromLive(const SceneObject& src, SceneObject* parent, FieldCopier& copier, Pending& pending) {
    World& w = src.world();
    SceneObject* o = w.create(src.name(), parent);
    o->setTag(src.tag());
    o->setLayer(src.layer());
    o->setLocalPosition(src.localPosition());
    o->setLocalRotation(src.localRotation());
    o->setLocalScale(src.localScale());
    if (!src.activeSelf()) o->setActive(false);
    copier.map(&src, o);
    for (const auto& sc : src.components()) {
        if (sc->isDestroyed()) continue;
        Component* c = o->add(sc->type());
        if (!c) continue;
        if (!sc->enabled()) c->setEnabled(false);
        copier.map(sc.get(), c);
        pending.push_back({{&sc->type(), sc.get()}, c});
    }
    for (SceneObject* k : src.children())
        if (!k->isDestroyed()) buildFromLive(*k, o, copier, pending);
    return o;
}

// Second pass; run it only once every root has been built, or references to objects not yet mapped
// can't be redirected.
void copyFields(FieldCopier& copier, Pending& pending) {
    for (auto& [from, to] : pending) visitBoth(copier, *from.first, *from.second, *to);
}

void place(SceneObject* o, Vec3 position, Quat rotation) {
    o->setPosition(position);
    o->setRotation(rotation);
}

}  // namespace

SceneObject* instantiate(World& world, const ObjectTemplate& original, SceneObject* parent) {
    LoadSpan span(LoadWork::TemplateCopies);  // before the scope, whose end enables the copies
    World::BuildScope scope(world);
    FieldCopier copier;
    Pending pending;
    SceneObject* o = buildFromProto(world, original.root(), parent, copier, pending);
    copyFields(copier, pending);
    return o;
}

SceneObject* instantiate(World& world, const ObjectTemplate& original, Vec3 position, Quat rotation, SceneObject* parent) {
    // Opened around the nested call so that this scope still covers the placement that follows it.
    World::BuildScope scope(world);
    SceneObject* o = instantiate(world, original, parent);
    place(o, position, rotation);
    return o;
}

SceneObject* instantiate(const SceneObject& original) {
    // Passes the world placement, not the local one, because place() sets world values after the
    // copy has been parented.
    return instantiate(original, original.position(), original.rotation(), original.parent());
}

SceneObject* instantiate(const SceneObject& original, Vec3 position, Quat rotation, SceneObject* parent) {
    World& world = original.world();
    LoadSpan span(LoadWork::TemplateCopies);
    World::BuildScope scope(world);
    FieldCopier copier;
    Pending pending;
    SceneObject* o = buildFromLive(original, parent, copier, pending);
    copyFields(copier, pending);
    // Overrides the root's copied local placement; children keep theirs and move with it.
    place(o, position, rotation);
    return o;
}

std::vector<SceneObject*> instantiateAll(World& world, const std::vector<std::unique_ptr<ProtoNode>>& roots) {
    LoadSpan span(LoadWork::TemplateCopies);
    World::BuildScope scope(world);
    FieldCopier copier;
    Pending pending;
    std::vector<SceneObject*> out;
    // One copier and one queue serve all roots, so the first root may refer to the last. The
    // result keeps the order of the input.
    for (const auto& r : roots) out.push_back(buildFromProto(world, *r, nullptr, copier, pending));
    copyFields(copier, pending);
    return out;
}

namespace {
// Prototype counterpart of buildFromProto: no world is involved, and components are made detached,
// as holders of values.
std::unique_ptr<ProtoNode> cloneNode(const ProtoNode& p, FieldCopier& copier, Pending& pending) {
    auto n = std::make_unique<ProtoNode>();
    n->name = p.name;
    n->tag = p.tag;
    n->layer = p.layer;
    n->active = p.active;
    n->keepOnSceneLoad = p.keepOnSceneLoad;
    n->position = p.position;
    n->rotation = p.rotation;
    n->scale = p.scale;
    copier.map(&p, n.get());
    for (const auto& pc : p.components) {
        ProtoComponent c{pc.type, pc.type->create(), pc.enabled};
        copier.map(pc.instance.get(), c.instance.get());
        // The queued raw pointer stays valid when c is moved below, since the move hands over
        // ownership without relocating the component.
        pending.push_back({{pc.type, pc.instance.get()}, c.instance.get()});
        n->components.push_back(std::move(c));
    }
    for (const auto& k : p.children) n->children.push_back(cloneNode(*k, copier, pending));
    return n;
}
}  // namespace

std::unique_ptr<ProtoNode> cloneProto(const ProtoNode& original, FieldCopier& copier) {
    Pending pending;
    auto n = cloneNode(original, copier, pending);
    copyFields(copier, pending);
    return n;
}

namespace {

using detail::Json;

// Climbs from o to the root, prepending names, to give a path that ProtoNode::find can follow:
// Hand under Arm gives "Arm/Hand", and the root itself gives ".". An object outside the tree, or
// null, climbs to null and gives an empty string.
std::string relativePath(const SceneObject& root, const SceneObject* o) {
    std::string p;
    for (; o && o != &root; o = o->parent()) p = p.empty() ? o->name() : o->name() + "/" + p;
    if (o != &root) return {};
    return p.empty() ? "." : p;
}

Json fieldArray(float a, float b, float c) {
    return Json::array({detail::jsonNumber(a), detail::jsonNumber(b), detail::jsonNumber(c)});
}

// Holds the state of one write. The namer captures this, so a writer must stay where it was
// constructed and not be copied or moved.
struct TemplateWriter {
    const SceneObject& root;
    std::unordered_map<const void*, std::string> ids;
    std::unordered_map<const ComponentType*, Json> defaults;
    detail::RefNamer namer;

    explicit TemplateWriter(const SceneObject& r) : root(r) {
        namer = [this](const Object* o) -> Json {
            const SceneObject* so = dynamic_cast<const SceneObject*>(o);
            // A component is named by the path of the object it sits on; the path doesn't say
            // which component was meant.
            if (!so)
                if (auto* c = dynamic_cast<const Component*>(o)) so = &c->object();
            std::string p = so ? relativePath(root, so) : std::string();
            return p.empty() ? Json(nullptr) : Json(p);
        };
    }

    // Makes one unattached component per type, writes its fields as the baseline and caches them,
    // so many components of a type cost one construction. A type without a create function gets an
    // empty baseline.
    const Json& defaultsOf(const ComponentType& t) {
        auto it = defaults.find(&t);
        if (it != defaults.end()) return it->second;
        Json d = Json::object();
        if (t.create) {
            auto fresh = t.create();
            // A separate map keeps the temporary component out of ids, as its addresses may be
            // reused after it is freed.
            std::unordered_map<const void*, std::string> scratch;
            d = detail::writeFields([&](FieldVisitor& v) { t.visitFields(*fresh, v); }, namer, scratch);
        }
        return defaults[&t] = std::move(d);
    }

    Json node(const SceneObject& o) {
        Json j = Json::object();
        j["name"] = o.name();
        if (o.tag() != "Untagged") j["tag"] = o.tag();
        if (o.layer() != 0) {
            // Prefers the layer's name and falls back to its number when the layer has none.
            const std::string& ln = Layers::layerToName(o.layer());
            j["layer"] = ln.empty() ? Json(o.layer()) : Json(ln);
        }
        if (!o.activeSelf()) j["active"] = false;
        Vec3 p = o.localPosition();
        Quat r = o.localRotation();
        Vec3 s = o.localScale();
        if (!(p == Vec3())) j["position"] = fieldArray(p.x, p.y, p.z);
        // Written as raw x, y, z, w, not Euler angles, so the rotation needs no conversion when
        // written.
        if (!(r == Quat())) j["rotation"] = Json::array({detail::jsonNumber(r.x), detail::jsonNumber(r.y), detail::jsonNumber(r.z), detail::jsonNumber(r.w)});
        if (!(s == Vec3::one())) j["scale"] = fieldArray(s.x, s.y, s.z);
        Json comps = Json::array();
        for (const auto& c : o.components()) {
            if (c->isDestroyed()) continue;
            const ComponentType& t = c->type();
            Json cj = {{"type", t.name}};
            if (!c->enabled()) cj["enabled"] = false;
            Json all = detail::writeFields([&](FieldVisitor& v) { t.visitFields(*c, v); }, namer, ids);
            Json diff = detail::diffJson(all, defaultsOf(t));
            if (!diff.empty()) cj["fields"] = std::move(diff);
            comps.push_back(std::move(cj));
        }
        if (!comps.empty()) j["components"] = std::move(comps);
        Json kids = Json::array();
        for (SceneObject* k : o.children())
            if (!k->isDestroyed()) kids.push_back(node(*k));
        if (!kids.empty()) j["children"] = std::move(kids);
        return j;
    }
};

}  // namespace

std::string writeTemplateJson(const SceneObject& root) {
    // Constructed in place and used for the whole tree, so ids and cached defaults are shared by
    // all its nodes.
    TemplateWriter w(root);
    Json doc = {{"type", "template"}, {"root", w.node(root)}};
    return doc.dump(2) + "\n";
}

}  // namespace sb

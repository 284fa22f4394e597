#pragma once
// Object templates: a tree of scene objects with their components and field values,
// loaded from content, and copies of it (or of a live object) in a world.
//
//   auto effect = Resources::load<ObjectTemplate>("HitEffect");
//   if (effect) instantiate(world, *effect, position, Quat::identity());
//
// A copy is a fresh tree whose references between its own objects and components
// point inside the copy. It is built whole before any of it is awoken or enabled.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace sb {

class Component;
class FieldCopier;
class SceneObject;
class World;
struct ComponentType;

struct ProtoComponent {
    const ComponentType* type = nullptr;
    // Holds the field values only: never attached, never called, so its references
    // may point at ProtoNodes and must not be followed.
    std::unique_ptr<Component> instance;
    bool enabled = true;
};

// One object of a template: what each copy starts with.
class ProtoNode : public Object {
public:
    ProtoNode();
    ~ProtoNode() override;

    std::string name = "Object";
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    bool keepOnSceneLoad = false;  // roots of a scene only
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::one();
    std::vector<ProtoComponent> components;
    std::vector<std::unique_ptr<ProtoNode>> children;

    // A descendant by "a/b" path; "." or "" is this node.
    ProtoNode* find(std::string_view path);
};

class ObjectTemplate : public Asset {
public:
    ObjectTemplate();
    ~ObjectTemplate() override;

    const ProtoNode& root() const { return *root_; }
    const std::string& name() const { return root_->name; }

    // Filled by the content loader.
    std::unique_ptr<ProtoNode> root_;
    bool complete_ = false;
};

// The copy keeps the template's own placement, relative to `parent`.
SceneObject* instantiate(World& world, const ObjectTemplate& original, SceneObject* parent = nullptr);
// The copy is put at a world position and rotation.
SceneObject* instantiate(World& world, const ObjectTemplate& original, Vec3 position, Quat rotation,
                         SceneObject* parent = nullptr);
// A copy of a live object and its children, next to it unless a parent is given.
SceneObject* instantiate(const SceneObject& original);
SceneObject* instantiate(const SceneObject& original, Vec3 position, Quat rotation, SceneObject* parent = nullptr);

// Builds several prototype roots in one go, so that references between them hold.
std::vector<SceneObject*> instantiateAll(World& world, const std::vector<std::unique_ptr<ProtoNode>>& roots);

// A copy of a prototype tree (a template nested in another); the copier maps the
// original's nodes and components to the copy's.
std::unique_ptr<ProtoNode> cloneProto(const ProtoNode& original, FieldCopier& copier);

// The live tree as template content ({"type": "template", "root": ...}), writing only
// fields that differ from a new component's. References out of the tree are written as null.
std::string writeTemplateJson(const SceneObject& root);

}  // namespace sb

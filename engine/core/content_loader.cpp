// The loader of ".json" content files: object templates, scenes and data assets,
// told apart by their "type".
#include <fstream>
#include <sstream>

#include "engine/core/asset_loaders.h"
#include "engine/core/component_registry.h"
#include "engine/core/detail/field_json.h"
#include "engine/core/field_copy.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/object_template.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"

namespace sb {

namespace {

using detail::Json;

// What a node may set about itself; read with the field reader so that errors read alike.
struct NodeFields {
    std::string name;
    std::string tag;
    bool active = true;
    bool keepOnSceneLoad = false;
    Vec3 position;
    Quat rotation;
    Vec3 scale;

    // Starts from what the node already holds, so a key missing from the JSON keeps the template's
    // value, or the default of a new node.
    explicit NodeFields(const ProtoNode& n)
        : name(n.name), tag(n.tag), active(n.active), keepOnSceneLoad(n.keepOnSceneLoad), position(n.position),
          rotation(n.rotation), scale(n.scale) {}
    // Writes back every field, changed or not; a refused value is still the one the constructor
    // copied in. A field added here must also be in the constructor, or a plain default would
    // overwrite the node.
    void storeInto(ProtoNode& n) const {
        n.name = name;
        n.tag = tag;
        n.active = active;
        n.keepOnSceneLoad = keepOnSceneLoad;
        n.position = position;
        n.rotation = rotation;
        n.scale = scale;
    }
    template <class Visit> void fields(Visit& v) {
        v("name", name);
        v("tag", tag);
        v("active", active);
        v("keepOnSceneLoad", keepOnSceneLoad);
        v("position", position);
        v("rotation", rotation);
        v("scale", scale);
    }
};

// Builds the nodes of one file. References met while reading are only collected in read_, since
// their targets may stand further down the file; so the content is read first and resolve() runs
// after it. Mistakes go to sink_ and reading goes on, which lets one load report several of them.
class FileLoader {
public:
    // read_ points at this object's own sink_, so a copied or moved loader would still report
    // through the old one.
    explicit FileLoader(std::string file) { sink_.file = std::move(file); read_.sink = &sink_; }

    detail::ContentSink& sink() { return sink_; }
    detail::ReadContext& read() { return read_; }

    // Makes one object and, by calling itself, its children. Null means that the JSON was no
    // object or that its template failed; both are found before any field is read, so no collected
    // reference can point into a discarded node. The order matters: template copy, own fields,
    // layer, components, children, overrides, each working on what the earlier steps left.
    std::unique_ptr<ProtoNode> node(const Json& j, const std::string& where, bool sceneRoot) {
        if (!j.is_object()) {
            sink_.error(where, "expected an object, got " + j.dump());
            return nullptr;
        }
        std::unique_ptr<ProtoNode> n;
        if (auto t = j.find("template"); t != j.end()) {
            n = nested(*t, where + "/template");
            if (!n) return nullptr;
        } else {
            n = std::make_unique<ProtoNode>();
        }
        // What remains besides these five keys goes to the field reader as a whole, which reports
        // names it does not know: a misspelt "positoin" comes out as an unknown field.
        Json own = Json::object();
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            if (k == "template" || k == "components" || k == "children" || k == "overrides" || k == "layer") continue;
            own[k] = *it;
        }
        placement(*n, own, where);
        if (n->keepOnSceneLoad && !sceneRoot) sink_.error(where + "/keepOnSceneLoad", "only root objects of a scene can be kept on scene loads");
        if (auto l = j.find("layer"); l != j.end()) layer(*n, *l, where + "/layer");
        // These are added to the components the template brought; changing one of those is the
        // work of "overrides".
        if (auto c = j.find("components"); c != j.end()) {
            if (!c->is_array()) sink_.error(where + "/components", "expected a list of components, got " + c->dump());
            else
                for (size_t i = 0; i < c->size(); ++i) component(*n, (*c)[i], concat(where, "/components/", i));
        }
        if (auto c = j.find("children"); c != j.end()) {
            if (!c->is_array()) {
                sink_.error(where + "/children", "expected a list of objects, got " + c->dump());
            } else {
                for (size_t i = 0; i < c->size(); ++i)
                    if (auto k = node((*c)[i], concat(where, "/children/", i), false)) n->children.push_back(std::move(k));
            }
        }
        if (auto o = j.find("overrides"); o != j.end()) {
            if (!j.contains("template")) sink_.error(where + "/overrides", "only a template instance has overrides");
            else overrides(*n, *o, where + "/overrides");
        }
        return n;
    }

    // Resolves the references read so far; `find` names an object of the file.
    template <class Find>
    void resolve(Find&& find) {
        // A reference to an object takes the node itself, one to a component takes the first
        // component of that node which the kind accepts. A reference that finds nothing was
        // already reset when it was read, so it stays empty.
        for (auto& p : read_.refs) {
            ProtoNode* n = find(std::string_view(p.target));
            if (!n) {
                sink_.error(p.where, "no object \"" + p.target + "\" here");
                continue;
            }
            if (p.kind->toSceneObject) {
                p.ref->set(n);
                continue;
            }
            Component* found = nullptr;
            for (auto& pc : n->components)
                if (p.kind->accepts(pc.instance.get())) { found = pc.instance.get(); break; }
            if (found) p.ref->set(found);
            else sink_.error(p.where, "\"" + p.target + "\" has no " + detail::demangle(p.kind->typeName));
        }
        // The queue holds raw pointers into the objects just built, so it is emptied once used.
        // finish() then reports shared records that were referred to and never defined, which can
        // be judged only after the whole file was read.
        read_.refs.clear();
        read_.finish();
    }

private:
    // Gives the caller its own copy of another file's tree. References inside that template were
    // resolved when its file was loaded, so none of them enter this file's queue.
    std::unique_ptr<ProtoNode> nested(const Json& t, const std::string& where) {
        if (!t.is_string()) {
            sink_.error(where, "expected a template path, got " + t.dump());
            return nullptr;
        }
        std::string path = t.get<std::string>();
        // An overlay file naming its own path extends the content folder's file.
        bool shipped = Resources::fileFor(path) == sink_.file;
        // Called a second time on failure, to tell a file of another kind from one that is not
        // there.
        auto load = [&] { return shipped ? Resources::loadShipped(path) : Resources::load(path); };
        auto tmpl = std::dynamic_pointer_cast<ObjectTemplate>(load());
        if (!tmpl) {
            sink_.error(where, load() ? "\"" + path + "\" is not an object template"
                                      : "missing template \"" + path + "\"");
            return nullptr;
        }
        // loadTemplate publishes a template before reading its root and sets complete_ last. An
        // unfinished one here is thus still being loaded further up the call stack, as when A
        // nests B and B nests A.
        if (!tmpl->complete_) {
            sink_.error(where, "template \"" + path + "\" contains itself");
            return nullptr;
        }
        // A copy, because the loaded template is shared: fields set on this node must not show up
        // in other instances.
        FieldCopier copier;
        return cloneProto(tmpl->root(), copier);
    }

    void placement(ProtoNode& n, const Json& own, const std::string& where) {
        NodeFields f(n);
        detail::readFields(own, where, read_, [&](FieldVisitor& v) { f.fields(v); });
        f.storeInto(n);
    }

    void layer(ProtoNode& n, const Json& l, const std::string& where) {
        if (l.is_string()) {
            int i = Layers::nameToLayer(l.get<std::string>());
            if (i < 0) sink_.error(where, "unknown layer " + l.dump());
            else n.layer = i;
        } else if (auto i = detail::intValue(l); i && *i >= 0 && *i < Layers::kCount) {
            n.layer = *i;
        } else {
            sink_.error(where, "expected a layer name, got " + l.dump());
        }
    }

    void component(ProtoNode& n, const Json& c, const std::string& where) {
        // contains() must come before c["type"]: on a const Json that operator may not be used
        // with an absent key.
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            sink_.error(where, "expected {\"type\": \"ComponentName\", \"fields\": {...}}, got " + c.dump());
            return;
        }
        std::string typeName = c["type"].get<std::string>();
        const ComponentType* t = ComponentRegistry::global().find(typeName);
        if (!t) {
            sink_.error(where + "/type", "unknown component type \"" + typeName + "\"");
            return;
        }
        if (!t->create) {
            sink_.error(where + "/type", "component type \"" + typeName + "\" cannot be made from content");
            return;
        }
        // Collected references point into the instance, which pc holds by pointer, so moving pc
        // into the list, or the list growing later, does not shift them.
        ProtoComponent pc{t, t->create(), true};
        for (auto it = c.begin(); it != c.end(); ++it) {
            if (it.key() == "type") continue;
            if (it.key() == "enabled") {
                if (it->is_boolean()) pc.enabled = it->get<bool>();
                else sink_.error(where + "/enabled", "expected true or false, got " + it->dump());
            } else if (it.key() == "fields") {
                detail::readFields(*it, where + "/fields", read_, [&](FieldVisitor& v) { t->visitFields(*pc.instance, v); });
            } else {
                sink_.error(where + "/" + it.key(), "unknown key \"" + it.key() + "\" (a component has type, enabled and fields)");
            }
        }
        n.components.push_back(std::move(pc));
    }

    // {"Path/In/Template": {"active": false, "components": {"Health": {...}, "Health#1": {...}}}}
    void overrides(ProtoNode& root, const Json& o, const std::string& where) {
        if (!o.is_object()) {
            sink_.error(where, "expected an object keyed by object path, got " + o.dump());
            return;
        }
        for (auto it = o.begin(); it != o.end(); ++it) {
            std::string at = where + "/" + it.key();
            ProtoNode* n = root.find(it.key());
            if (!n) {
                sink_.error(at, "the template has no object \"" + it.key() + "\"");
                continue;
            }
            if (!it->is_object()) {
                sink_.error(at, "expected an object, got " + it->dump());
                continue;
            }
            // Layer and components have readers of their own; the rest must be plain object
            // fields, so "children" is reported here as an unknown field.
            Json own = Json::object();
            for (auto f = it->begin(); f != it->end(); ++f)
                if (f.key() != "components" && f.key() != "layer") own[f.key()] = *f;
            placement(*n, own, at);
            if (auto l = it->find("layer"); l != it->end()) layer(*n, *l, at + "/layer");
            if (auto cs = it->find("components"); cs != it->end()) componentOverrides(*n, *cs, at + "/components");
        }
    }

    // A key is a component type, with a number where an object has several: "Health" means the
    // first Health, "Health#1" the second. The value is the fields object itself, and fields it
    // does not name keep what the template gave them.
    void componentOverrides(ProtoNode& n, const Json& cs, const std::string& where) {
        if (!cs.is_object()) {
            sink_.error(where, "expected an object keyed by component type, got " + cs.dump());
            return;
        }
        for (auto it = cs.begin(); it != cs.end(); ++it) {
            std::string key = it.key(), typeName = key;
            size_t index = 0;
            if (size_t hash = key.find('#'); hash != std::string::npos) {
                typeName = key.substr(0, hash);
                index = std::strtoul(key.c_str() + hash + 1, nullptr, 10);
            }
            ProtoComponent* target = nullptr;
            // index goes down only on components of the right type, as && stops before it for
            // others. For "Health#1" on Health, Mover, Health: the first Health compares 1 and
            // leaves 0, Mover is passed over, the second Health compares 0 and is taken.
            for (auto& pc : n.components)
                if (pc.type->name == typeName && index-- == 0) { target = &pc; break; }
            if (!target) {
                sink_.error(where + "/" + key, "the object has no component \"" + key + "\"");
                continue;
            }
            detail::readFields(*it, where + "/" + key, read_,
                               [&](FieldVisitor& v) { target->type->visitFields(*target->instance, v); });
        }
    }

    detail::ContentSink sink_;
    detail::ReadContext read_;
};

void checkKeys(const Json& doc, std::initializer_list<const char*> allowed, detail::ContentSink& sink) {
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        bool ok = false;
        for (const char* a : allowed) ok = ok || it.key() == a;
        if (!ok) sink.error("/" + it.key(), "unknown key \"" + it.key() + "\"");
    }
}

std::shared_ptr<Asset> loadTemplate(const std::string& file, const Json& doc) {
    FileLoader f(file);
    checkKeys(doc, {"type", "root"}, f.sink());
    auto t = std::make_shared<ObjectTemplate>();
    // Published before its content is read, so a template that leads back to this file meets the
    // unfinished object instead of loading without end.
    Resources::publish(file, t);
    auto r = doc.find("root");
    if (r == doc.end()) f.sink().error("/", "a template needs a \"root\" object");
    else if (auto n = f.node(*r, "/root", false)) t->root_ = std::move(n);
    // Paths in a template start below its root: what a scene calls "Door/Handle" is "Handle" here.
    // If the root could not be read, nothing was collected and the lookup does not run.
    ProtoNode* root = t->root_.get();
    f.resolve([root](std::string_view p) { return root->find(p); });
    t->complete_ = true;
    return t;
}

std::shared_ptr<Asset> loadScene(const std::string& file, const Json& doc) {
    FileLoader f(file);
    checkKeys(doc, {"type", "settings", "objects"}, f.sink());
    auto s = std::make_shared<SceneAsset>();
    Resources::publish(file, s);
    if (auto st = doc.find("settings"); st != doc.end())
        detail::readFields(*st, "/settings", f.read(), [&](FieldVisitor& v) { s->settings.fields(v); });
    if (auto o = doc.find("objects"); o != doc.end()) {
        if (!o->is_array()) f.sink().error("/objects", "expected a list of objects, got " + o->dump());
        else
            for (size_t i = 0; i < o->size(); ++i)
                if (auto n = f.node((*o)[i], concat("/objects/", i), true)) s->roots.push_back(std::move(n));
    }
    auto* roots = &s->roots;
    // The first part names a root object and the rest is looked up below it: "Door/Handle/Knob"
    // takes the root Door and asks it for "Handle/Knob". The first root with that name decides,
    // even if a later one of the same name has the rest.
    f.resolve([roots](std::string_view p) -> ProtoNode* {
        size_t slash = p.find('/');
        std::string_view first = p.substr(0, slash);
        for (auto& r : *roots)
            if (r->name == first) return slash == std::string_view::npos ? r.get() : r->find(p.substr(slash + 1));
        return nullptr;
    });
    return s;
}

std::shared_ptr<Asset> loadData(const std::string& file, const Json& doc, const DataAssetType& type) {
    FileLoader f(file);
    checkKeys(doc, {"type", "fields"}, f.sink());
    auto a = type.make();
    Resources::publish(file, a);
    if (auto fl = doc.find("fields"); fl != doc.end())
        detail::readFields(*fl, "/fields", f.read(), [&](FieldVisitor& v) { type.visitFields(*a, v); });
    // The field reader queues object references here too, but there is no tree to find them in, so
    // each becomes an error.
    for (auto& p : f.read().refs) f.sink().error(p.where, "a data asset cannot refer to scene objects");
    f.read().refs.clear();
    f.read().finish();
    return a;
}

// error is set when no asset comes out: unreadable file, missing "type", unknown type. Mistakes
// deeper in the content go to the loader's sink, and the asset is still returned with what could
// be read.
std::shared_ptr<Asset> loadJsonContent(const std::string& file, std::string& error) {
    Json doc;
    if (!detail::readJsonFile(file, doc, error)) return nullptr;
    if (!doc.is_object() || !doc.contains("type") || !doc["type"].is_string()) {
        error = file + ": /type: a content file is an object with a \"type\" (template, scene or a data asset type)";
        return nullptr;
    }
    std::string type = doc["type"].get<std::string>();
    if (type == "template") return loadTemplate(file, doc);
    if (type == "scene") return loadScene(file, doc);
    if (const DataAssetType* t = findDataAssetType(type)) return loadData(file, doc, *t);
    error = file + ": /type: unknown content type \"" + type + "\"";
    return nullptr;
}

// Registering is a side effect of initialising this variable; the comma expression drops the
// call's result and gives true.
[[maybe_unused]] const bool jsonLoader = (registerAssetLoader(".json", loadJsonContent), true);

}  // namespace

}  // namespace sb

/*
 * Turns a live world into one indented JSON text. Other subsystems first register callbacks, which
 * are kept in one shared store; dumpState() then reads the clocks, walks the objects and their
 * components, and runs the callbacks that fit at each level. Fields and callback values pass
 * through the same field writer, with one reference namer and one id table shared across the whole
 * dump. writeStateDump() puts the same text into a file.
 */
#include "engine/core/state_dump.h"

#include <fstream>
#include <map>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/detail/field_json.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"

namespace sb {

using detail::Json;

namespace {

Json vec(Vec3 v) { return Json::array({detail::jsonNumber(v.x), detail::jsonNumber(v.y), detail::jsonNumber(v.z)}); }

// Sections and object writers run in the order they were added. Component writers are looked up by
// type, so a type has at most one.
struct Extensions {
    std::vector<std::pair<std::string, std::function<void(World&, FieldVisitor&)>>> sections;
    std::vector<std::function<void(SceneObject&, FieldVisitor&)>> objectValues;
    std::map<std::type_index, std::function<void(Component&, FieldVisitor&)>> componentState;
};

// Built on first call, so static initialisers in other source files can register before this
// file's own statics are set up.
Extensions& extensions() {
    static Extensions e;
    return e;
}

}  // namespace

void addStateDumpSection(std::string key, std::function<void(World&, FieldVisitor&)> write) {
    extensions().sections.emplace_back(std::move(key), std::move(write));
}

void addStateDumpObjectValues(std::function<void(SceneObject&, FieldVisitor&)> write) {
    extensions().objectValues.push_back(std::move(write));
}

// A second writer for the same type replaces the first, unlike the two functions above, which
// append.
void addStateDumpComponentState(std::type_index type, std::function<void(Component&, FieldVisitor&)> write) {
    extensions().componentState[type] = std::move(write);
}

std::string dumpState(World& world) {
    Json doc = Json::object();
    auto* scenes = world.service<SceneManager>();
    // Without a scene manager the scene is still written, with an empty name and index -1.
    doc["scene"] = {{"name", scenes ? scenes->activeSceneName() : std::string()},
                    {"index", scenes ? scenes->activeSceneIndex() : -1}};
    doc["timeScale"] = detail::jsonNumber(world.time().timeScale);
    doc["frameCount"] = world.time().frameCount;
    doc["time"] = world.time().time;
    doc["fixedTime"] = world.time().fixedTime;
    const Extensions& ext = extensions();

    // References are written as text: an object as its path, a component as path, colon and type
    // name, such as "Arena/Door:Mover". A null pointer or another kind of object becomes JSON
    // null.
    detail::RefNamer namer = [](const Object* o) -> Json {
        if (auto* so = dynamic_cast<const SceneObject*>(o)) return so->path();
        if (auto* c = dynamic_cast<const Component*>(o)) return c->object().path() + ":" + c->type().name;
        return nullptr;
    };
    std::unordered_map<const void*, std::string> ids;
    Json objects = Json::array();
    world.forEachObject([&](SceneObject& o) {
        if (o.isDestroyed()) return;
        Json j = Json::object();
        j["name"] = o.name();
        j["path"] = o.path();
        j["parent"] = o.parent() ? Json(o.parent()->path()) : Json(nullptr);
        j["activeSelf"] = o.activeSelf();
        j["activeInHierarchy"] = o.activeInHierarchy();
        j["tag"] = o.tag();
        // A layer without a name is written as its number, so readers must accept a string or an
        // integer here.
        j["layer"] = Layers::layerToName(o.layer()).empty() ? Json(o.layer()) : Json(Layers::layerToName(o.layer()));
        // The flag is read from the root, so a child reports what its root holds.
        j["keepOnSceneLoad"] = o.root()->keepOnSceneLoad();
        j["position"] = vec(o.position());
        j["localPosition"] = vec(o.localPosition());
        j["rotation"] = vec(o.rotation().eulerAngles());
        j["localRotation"] = vec(o.localRotation().eulerAngles());
        // Extra values are merged into the object's own entry. A key already present is
        // overwritten, so a later writer wins over an earlier one and over the values above.
        for (const auto& write : ext.objectValues) {
            Json extra = detail::writeFields([&](FieldVisitor& v) { write(o, v); }, namer, ids);
            for (auto it = extra.begin(); it != extra.end(); ++it) j[it.key()] = *it;
        }
        Json comps = Json::array();
        for (const auto& c : o.components()) {
            if (c->isDestroyed()) continue;
            const ComponentType& t = c->type();
            Json entry = {{"type", t.name},
                          {"enabled", c->enabled()},
                          {"fields", detail::writeFields([&](FieldVisitor& v) { t.visitFields(*c, v); }, namer, ids)}};
            // "state" is present just for types with a registered writer.
            if (auto s = ext.componentState.find(t.type); s != ext.componentState.end())
                entry["state"] = detail::writeFields([&](FieldVisitor& v) { s->second(*c, v); }, namer, ids);
            comps.push_back(std::move(entry));
        }
        j["components"] = std::move(comps);
        objects.push_back(std::move(j));
    });
    doc["objects"] = std::move(objects);
    Json prefs = Json::object();
    for (const auto& [k, v] : Preferences::get().values()) prefs[k] = v;
    doc["preferences"] = std::move(prefs);
    // Without a log history both log keys are left out, which differs from an empty list.
    if (const LogHistory* history = world.service<LogHistory>()) {
        Json lines = Json::array();
        for (const LogLine& l : history->lines())
            lines.push_back({{"level", l.level == LogLevel::Error ? "error" : "info"}, {"text", l.text}});
        doc["log"] = std::move(lines);
        doc["logLinesNotListed"] = history->dropped();
    }
    // Sections come last, so one that reuses a key written above replaces that value.
    for (const auto& [key, write] : ext.sections)
        doc[key] = detail::writeFields([&](FieldVisitor& v) { write(world, v); }, namer, ids);
    // Log lines may quote damaged files byte for byte: replace what is not UTF-8.
    return doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

bool writeStateDump(World& world, const std::string& file) {
    std::string text = dumpState(world);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushing before the test brings out errors of buffered writes, which would otherwise surface
    // when the stream closes, after the result was returned.
    out.flush();
    if (!out) {
        logError("state dump: cannot write ", file);
        return false;
    }
    return true;
}

}  // namespace sb

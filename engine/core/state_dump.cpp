#include "engine/core/state_dump.h"

#include <fstream>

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

}  // namespace

std::string dumpState(World& world) {
    Json doc = Json::object();
    auto* scenes = world.service<SceneManager>();
    doc["scene"] = {{"name", scenes ? scenes->activeSceneName() : std::string()},
                    {"index", scenes ? scenes->activeSceneIndex() : -1}};
    doc["timeScale"] = detail::jsonNumber(world.time().timeScale);
    doc["frameCount"] = world.time().frameCount;
    doc["time"] = world.time().time;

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
        j["layer"] = Layers::layerToName(o.layer()).empty() ? Json(o.layer()) : Json(Layers::layerToName(o.layer()));
        j["keepOnSceneLoad"] = o.root()->keepOnSceneLoad();
        j["position"] = vec(o.position());
        j["localPosition"] = vec(o.localPosition());
        Json comps = Json::array();
        for (const auto& c : o.components()) {
            if (c->isDestroyed()) continue;
            const ComponentType& t = c->type();
            comps.push_back({{"type", t.name},
                             {"enabled", c->enabled()},
                             {"fields", detail::writeFields([&](FieldVisitor& v) { t.visitFields(*c, v); }, namer, ids)}});
        }
        j["components"] = std::move(comps);
        objects.push_back(std::move(j));
    });
    doc["objects"] = std::move(objects);
    Json prefs = Json::object();
    for (const auto& [k, v] : Preferences::get().values()) prefs[k] = v;
    doc["preferences"] = std::move(prefs);
    return doc.dump(2) + "\n";
}

bool writeStateDump(World& world, const std::string& file) {
    std::string text = dumpState(world);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    if (!out) {
        logError("--dump-state: cannot write ", file);
        return false;
    }
    return true;
}

}  // namespace sb

#include "engine/core/scene_manager.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <fstream>
#include <sstream>

#include "engine/core/asset_loaders.h"
#include "engine/core/detail/field_json.h"
#include "engine/core/load_timing.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"

namespace sb {

using detail::Json;

int BuildList::indexOf(std::string_view name) const {
    for (size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i].name == name) return int(i);
    return -1;
}

BuildList BuildList::read() {
    BuildList list;
    std::string file = contentFile("build.json");
    Json doc;
    if (!detail::readJsonFile(file, doc, list.error)) return list;
    auto s = doc.is_object() ? doc.find("scenes") : doc.end();
    if (s == doc.end() || !s->is_array()) {
        list.error = file + ": /scenes: expected a list of scene resource paths";
        return list;
    }
    for (size_t i = 0; i < s->size(); ++i) {
        const Json& e = (*s)[i];
        if (!e.is_string()) {
            list.error = concat(file, ": /scenes/", i, ": expected a scene resource path, got ", e.dump());
            return list;
        }
        std::string path = e.get<std::string>();
        size_t slash = path.rfind('/');
        list.scenes.push_back({slash == std::string::npos ? path : path.substr(slash + 1), path});
    }
    return list;
}

SceneManager::SceneManager(World& world) : world_(world), buildList_(BuildList::read()) {
    world_.addHook(Phase::FrameEnd, [this] {
        if (pending_ < 0) return;
        int index = pending_;
        pending_ = -1;
        apply(index);
    }, this);
}

SceneManager::~SceneManager() { world_.removeHooks(this); }

SceneManager& SceneManager::of(World& world) {
    if (auto* s = world.service<SceneManager>()) return *s;
    return world.setService(std::make_unique<SceneManager>(world));
}

namespace {
void reportUnknownScene(const BuildList& list, std::string_view name) {
    if (!list.error.empty()) logError(list.error);
    logError("scene \"", name, "\" is not in the build list ", contentDir(), "/build.json");
}
}  // namespace

bool SceneManager::loadScene(std::string_view name) {
    int i = buildList_.indexOf(name);
    if (i < 0) {
        reportUnknownScene(buildList_, name);
        return false;
    }
    return request(i);
}

bool SceneManager::loadScene(int buildIndex) { return request(buildIndex); }

bool SceneManager::request(int index) {
    if (index < 0 || index >= sceneCount()) {
        logError("there is no scene at build index ", index, " (the build list has ", sceneCount(), ")");
        return false;
    }
    // Refused now rather than at the end of the frame, so the caller can stay as it was.
    // Loaded scenes are cached: the load at the end of the frame finds this one.
    load_timing::noteSceneLoad();
    const auto& entry = buildList_.scenes[size_t(index)];
    if (!Resources::load<SceneAsset>(entry.path)) {
        logError("scene \"", entry.name, "\" cannot be loaded from \"", entry.path, "\"");
        return false;
    }
    pending_ = index;
    return true;
}

bool SceneManager::loadSceneNow(std::string_view name) {
    int i = buildList_.indexOf(name);
    if (i < 0) {
        reportUnknownScene(buildList_, name);
        return false;
    }
    return loadSceneNow(i);
}

bool SceneManager::loadSceneNow(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        if (!buildList_.error.empty()) logError(buildList_.error);
        logError("there is no scene at build index ", buildIndex, " (the build list has ", sceneCount(), ")");
        return false;
    }
    pending_ = -1;
    load_timing::noteSceneLoad();
    return apply(buildIndex);
}

bool SceneManager::apply(int index) {
    const auto& entry = buildList_.scenes[size_t(index)];
    auto scene = Resources::load<SceneAsset>(entry.path);
    if (!scene) {
        logError("scene \"", entry.name, "\" cannot be loaded from \"", entry.path, "\"");
        return false;
    }
    // Unload first, so the new scene's objects never meet the old ones.
    // Safe references: an onDestroy may destroy other roots at once.
    std::vector<ObjectRef> roots(world_.roots().begin(), world_.roots().end());
    {
        LoadSpan span(LoadWork::SceneUnload);
        for (const ObjectRef& r : roots)
            if (r && !r->keepOnSceneLoad()) world_.destroyImmediate(r.get());
        Resources::releaseUnused(entry.path);
#if defined(__GLIBC__)
        // What the old scene freed goes back to the system, so a run's resident memory is
        // that of the scene in play, not the highest of every scene so far.
        malloc_trim(0);
#endif
    }
    activeName_ = entry.name;
    activeIndex_ = index;
    settings_ = scene->settings;
    world_.time().fixedDeltaTime = settings_.fixedDeltaTime;
    instantiateAll(world_, scene->roots);
    return true;
}

}  // namespace sb

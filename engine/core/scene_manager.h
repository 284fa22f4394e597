#pragma once
// Scenes: lists of objects and templates with their settings, loaded by name or by
// build index. The build list (content/build.json) gives the scenes their indices;
// index 0 is the start-up scene.
//
//   SceneManager::of(world).loadScene("01_Game");   // takes effect at the end of the frame
//
// On a load every root object not kept on scene loads is disabled and destroyed,
// children first; kept objects go on with their children.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/math.h"
#include "engine/core/object_template.h"

namespace sb {

class World;

struct SceneSettings {
    float fixedDeltaTime = 0.02f;  // length of one physics step, s
    Color ambientSkyColor{0.5f, 0.5f, 0.5f, 1};
    Color ambientEquatorColor{0.4f, 0.4f, 0.4f, 1};
    Color ambientGroundColor{0.3f, 0.3f, 0.3f, 1};

    template <class Visit> void fields(Visit& v) {
        v("fixedDeltaTime", fixedDeltaTime);
        v("ambientSkyColor", ambientSkyColor);
        v("ambientEquatorColor", ambientEquatorColor);
        v("ambientGroundColor", ambientGroundColor);
    }
};

class SceneAsset : public Asset {
public:
    SceneSettings settings;
    std::vector<std::unique_ptr<ProtoNode>> roots;
};

struct BuildList {
    struct Entry {
        std::string name;  // the file's base name, "01_Game"
        std::string path;  // resource path, "Scenes/01_Game"
    };
    std::vector<Entry> scenes;
    std::string error;     // set when the list could not be read

    // -1 when absent.
    int indexOf(std::string_view name) const;
    // Reads <content>/build.json; errors name the file and place.
    static BuildList read();
};

class SceneManager {
public:
    explicit SceneManager(World& world);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // The world's scene manager, made on first use.
    static SceneManager& of(World& world);

    // Requests take effect at the end of the frame; a later request in the same frame
    // replaces an earlier one. Unknown scenes, and scenes whose file cannot be loaded,
    // are an error line, answer false and change nothing.
    bool loadScene(std::string_view name);
    bool loadScene(int buildIndex);
    // Loads at once (start-up, tests). Answers false, with an error line, when it cannot.
    bool loadSceneNow(std::string_view name);
    bool loadSceneNow(int buildIndex);

    const std::string& activeSceneName() const { return activeName_; }
    int activeSceneIndex() const { return activeIndex_; }
    const SceneSettings& settings() const { return settings_; }
    const BuildList& buildList() const { return buildList_; }
    int sceneCount() const { return int(buildList_.scenes.size()); }

private:
    bool request(int index);
    bool apply(int index);

    World& world_;
    BuildList buildList_;
    std::string activeName_;
    int activeIndex_ = -1;
    int pending_ = -1;
    SceneSettings settings_;
};

}  // namespace sb

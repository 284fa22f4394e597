#include "engine/core/content_check.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/asset_loaders.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"

namespace sb {

namespace fs = std::filesystem;

namespace {

// Plain JSON without a "type" is configuration that its own subsystem reads and checks
// (ads, remote configuration), not a resource.
bool isPlainConfiguration(const std::string& file) {
    if (!file.ends_with(".json") || findAssetLoader(file) != findAssetLoader("x.json")) return false;
    std::ifstream in(file, std::ios::binary);
    auto doc = nlohmann::json::parse(in, nullptr, false);
    return !doc.is_discarded() && doc.is_object() && !doc.contains("type");
}

void checkAll() {
    BuildList list = BuildList::read();
    if (!list.error.empty()) logError(list.error);
    else if (list.scenes.empty()) logError(contentDir(), "/build.json: /scenes: the build list has no scenes");
    for (size_t i = 0; i < list.scenes.size(); ++i) {
        const auto& e = list.scenes[i];
        if (!Resources::load<SceneAsset>(e.path))
            logError(contentDir(), "/build.json: /scenes/", i, ": \"", e.path, "\" is not a scene");
    }
    std::vector<std::string> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(contentDir(), ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file() && it->path().filename() != "build.json" && findAssetLoader(it->path().string()))
            files.push_back(it->path().string());
    if (ec) logError(contentDir(), ": cannot be read: ", ec.message());
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        // Loading by resource path caches the file as the game would see it.
        if (isPlainConfiguration(f)) continue;
        std::string path = Resources::pathOf(f);
        if (std::string shadow = Resources::fileFor(path); shadow != f) {
            logError(f, ": can never be loaded: its resource path \"", path, "\" names ", shadow);
            continue;
        }
        Resources::load(path);
    }
}

}  // namespace

int checkContent() {
    std::vector<LogLine> lines;
    {
        LogCapture capture;
        checkAll();
        lines = capture.lines();
    }
    // Passed on to whoever listens (stderr or an outer capture).
    int errors = 0;
    for (const auto& l : lines) {
        writeLog(l.level, l.text);
        errors += l.level == LogLevel::Error;
    }
    return errors;
}

}  // namespace sb

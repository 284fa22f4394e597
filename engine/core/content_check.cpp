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
    for (const std::string& dir : {contentOverlayDir(), contentDir()}) {
        if (dir.empty()) continue;
        std::vector<std::string> here;
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (it->is_regular_file() && it->path().filename() != "build.json" && findAssetLoader(it->path().string()))
                here.push_back(it->path().string());
        if (ec) logError(dir, ": cannot be read: ", ec.message());
        std::sort(here.begin(), here.end());
        files.insert(files.end(), here.begin(), here.end());
    }
    for (const auto& f : files) {
        // Loading by resource path caches the file as the game would see it.
        if (isPlainConfiguration(f)) continue;
        std::string path = Resources::pathOf(f);
        std::string shadow = Resources::fileFor(path);
        // A file the overlay replaces is still checked: an overlay template may extend it.
        const std::string overlay = contentOverlayDir().empty() ? std::string() : contentOverlayDir() + "/";
        if (!overlay.empty() && shadow.starts_with(overlay) && !f.starts_with(overlay)) {
            Resources::loadShipped(path);
            continue;
        }
        if (shadow != f) {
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

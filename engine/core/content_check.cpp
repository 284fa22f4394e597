#include "engine/core/content_check.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/core/asset_loaders.h"
#include "engine/core/detail/field_json.h"
#include "engine/core/log.h"
#include "engine/core/required_content.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"

namespace sb {

namespace fs = std::filesystem;

namespace {

std::string inContent(const std::string& relative) { return (fs::path(contentDir()) / relative).string(); }

void checkAll() {
    const RequiredContent& required = requiredContent();
    std::vector<std::string> settingsFiles;
    for (const auto& [relative, check] : required.files) {
        settingsFiles.push_back(inContent(relative));
        for (const auto& line : check(settingsFiles.back())) logError(line);
    }
    for (const auto& [path, kind] : required.resources) {
        auto a = Resources::load(path);
        if (!a && Resources::fileFor(path).empty())
            logError(inContent(path), ": expected the ", detail::demangle(kind->typeName),
                     " that the code loads by this name, found no file");
        else if (a && !kind->accepts(a.get()))
            logError(Resources::fileFor(path), ": expected the ", detail::demangle(kind->typeName),
                     " that the code loads by this name, found a ", detail::demangle(typeid(*a).name()));
    }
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
        if (std::find(settingsFiles.begin(), settingsFiles.end(), f) != settingsFiles.end()) continue;
        std::string path = Resources::pathOf(f);
        if (std::string shadow = Resources::fileFor(path); shadow != f) {
            logError(f, ": can never be loaded: its resource path \"", path, "\" names ", shadow);
            continue;
        }
        Resources::load(path);
    }
    for (const auto& check : required.checks) check();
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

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
    // Settings files are checked as the game reads them (from the overlay where it has one)
    // and are left out of the scan for resources.
    std::vector<std::string> settingsFiles;
    for (const auto& [relative, check] : required.files) {
        for (const auto& line : check(contentFile(relative))) logError(line);
        settingsFiles.push_back(inContent(relative));
        if (!contentOverlayDir().empty()) settingsFiles.push_back((fs::path(contentOverlayDir()) / relative).string());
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
        if (std::find(settingsFiles.begin(), settingsFiles.end(), f) != settingsFiles.end()) continue;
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
    for (const auto& check : required.checks) check();
}

}  // namespace

int checkContent() {
    std::vector<LogLine> lines;
    {
        LogCapture capture;
        // Every reference read as the content is read, so each problem is named there.
        const bool deferred = Resources::deferLazyReferences();
        Resources::setDeferLazyReferences(false);
        checkAll();
        Resources::setDeferLazyReferences(deferred);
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

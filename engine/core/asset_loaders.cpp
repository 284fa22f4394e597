/*
 * Maps file-name endings to loaders and resolves content paths against two folders. Registration
 * keeps the table sorted by suffix length, so a lookup can stop at its first match. The table and
 * both folder names are function-local statics built on first call, so a static initialiser in
 * another .cpp can register a loader at any point during startup.
 */
#include "engine/core/asset_loaders.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace sb {

namespace {
struct Entry {
    std::string suffix;
    AssetLoader loader;
};
std::vector<Entry>& loaders() {
    static std::vector<Entry> list;
    return list;
}
std::string& contentDirValue() {
    static std::string dir = SIDEBRAWL_CONTENT_DIR;
    return dir;
}
std::string& overlayDirValue() {
    static std::string dir;
    return dir;
}
}  // namespace

void registerAssetLoader(std::string suffix, AssetLoader loader) {
    auto& l = loaders();
    // A suffix registered again replaces its earlier loader.
    std::erase_if(l, [&](const Entry& e) { return e.suffix == suffix; });
    l.push_back({std::move(suffix), std::move(loader)});
    // Longest first: for "hit.clip.json", an entry ".clip.json" is tried before ".json".
    std::stable_sort(l.begin(), l.end(), [](const Entry& a, const Entry& b) { return a.suffix.size() > b.suffix.size(); });
}

const AssetLoader* findAssetLoader(std::string_view fileName) {
    for (const auto& e : loaders())
        if (fileName.size() >= e.suffix.size() && fileName.substr(fileName.size() - e.suffix.size()) == e.suffix)
            return &e.loader;
    return nullptr;
}

std::vector<std::string> assetSuffixes() {
    std::vector<std::string> out;
    for (const auto& e : loaders()) out.push_back(e.suffix);
    return out;
}

const std::string& contentDir() { return contentDirValue(); }
void setContentDir(std::string dir) { contentDirValue() = std::move(dir); }

const std::string& contentOverlayDir() { return overlayDirValue(); }
void setContentOverlayDir(std::string dir) { overlayDirValue() = std::move(dir); }

std::string contentFile(std::string_view relative) {
    if (!contentOverlayDir().empty()) {
        std::string f = contentOverlayDir() + "/" + std::string(relative);
        // With an error code, a failed check reads as no file and falls through to the content
        // folder instead of throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(f, ec)) return f;
    }
    return contentDir() + "/" + std::string(relative);
}

}  // namespace sb

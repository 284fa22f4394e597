/*
 * Turns resource paths into files and files into shared assets. A load finds the file, overlay
 * before content folder, then answers from the cache or runs the loader registered for the ending;
 * a loader may load further assets, so this nests. The outermost load on a thread owns a Reading,
 * which remembers path lookups and lists the files read for it, and releaseUnused uses that list
 * to keep a scene's files. Lazy references join through loadDeferred, which loads on first use.
 * Data asset types live in a separate list that clearCache leaves alone.
 */
#include "engine/core/resources.h"

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/asset_loaders.h"
#include "engine/core/detail/field_json.h"
#include "engine/core/lazy_asset_ref.h"
#include "engine/core/load_timing.h"
#include "engine/core/log.h"
#include "engine/core/object_template.h"
#include "engine/core/scene_manager.h"

namespace sb {

namespace fs = std::filesystem;

namespace {

struct Cache {
    std::unordered_map<std::string, std::shared_ptr<Asset>> byFile;
    std::unordered_map<std::string, bool> failed;  // broken files, reported once
    // For each file read on its own (not from inside another's reading), every file
    // its reading read, itself included.
    std::unordered_map<std::string, std::vector<std::string>> readWith;
};

// The reading of one file (and all it reads) this thread is inside, if any: the first
// scene may be read on a thread of its own.
struct Reading {
    const std::string* file;
    // Which file each path named, found once per reading: a scene names the same
    // templates, pictures and sounds many times, and each search tries every ending.
    std::unordered_map<std::string, std::string> found;
};
thread_local Reading* reading = nullptr;

// Never destroyed: cached assets may hold objects whose handles outlive static teardown.
Cache& cache() {
    static Cache* c = new Cache;
    return *c;
}

std::vector<std::unique_ptr<DataAssetType>>& dataTypes() {
    static std::vector<std::unique_ptr<DataAssetType>> types;
    return types;
}

// Accepts parts joined by single slashes: "Icons/IconPunch" passes, while "Icons//IconPunch",
// "/Icons" and "../Icons" do not and so name no file.
bool validPath(std::string_view p) {
    if (p.empty() || p.front() == '/' || p.back() == '/') return false;
    size_t start = 0;
    while (start <= p.size()) {
        size_t slash = p.find('/', start);
        std::string_view part = p.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

std::shared_ptr<Asset> loadText(const std::string& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file + ": cannot be read";
        return nullptr;
    }
    std::ostringstream s;
    s << in.rdbuf();
    auto a = std::make_shared<TextAsset>();
    a->text = s.str();
    return a;
}

[[maybe_unused]] const bool textLoader = (registerAssetLoader(".txt", loadText), true);

std::string fileIn(const std::string& dir, std::string_view path) {
    std::string base = dir + "/" + std::string(path);
    std::error_code ec;
    // Endings are tried in the order assetSuffixes gives, and the first file found wins; with the
    // error code, a failed check counts as no file instead of throwing.
    for (const auto& suffix : assetSuffixes()) {
        std::string f = base + suffix;
        if (fs::is_regular_file(f, ec)) return f;
    }
    return {};
}

bool under(const std::string& dir, const std::string& file) {
    if (dir.empty()) return false;
    // Compares path text without touching the disk: with dir "content", "content/Icons/a.txt"
    // gives "Icons/a.txt", while "other/a.txt" gives "../other/a.txt" and is outside.
    std::string rel = fs::path(file).lexically_relative(dir).generic_string();
    return !rel.empty() && !rel.starts_with("..");
}

std::shared_ptr<Asset> loadFile(const std::string& file, std::string_view path) {
    if (file.empty()) return nullptr;
    Cache& c = cache();
    if (auto it = c.byFile.find(file); it != c.byFile.end()) return it->second;
    if (c.failed.contains(file)) return nullptr;
    const AssetLoader* loader = findAssetLoader(file);
    if (!loader) return nullptr;
    std::string error;
    std::shared_ptr<Asset> a;
    {
        Reading mine;
        // Declared after mine, so it is destroyed first: the thread's pointer is cleared before
        // the Reading it points at goes, also when the loader throws.
        struct Leave {
            bool outermost = !reading;
            ~Leave() {
                if (outermost) reading = nullptr;
            }
        } leave;
        if (leave.outermost) {
            c.readWith[file].clear();
            // Points at the map's own key, which stays put when nested loads add entries and the
            // map rehashes.
            mine.file = &c.readWith.find(file)->first;
            reading = &mine;
        }
        // Nested loads list their file under the outermost one. Files answered from the cache
        // returned earlier and are not listed.
        c.readWith[*reading->file].push_back(file);
        LoadSpan span(LoadWork::ContentParse);
        a = (*loader)(file, error);
    }
    if (!a) {
        c.byFile.erase(file);  // a loader may have published it before failing
        c.failed[file] = true;
        if (error.empty()) error = file + ": cannot be loaded";
        // A loader that found several problems gives one line each.
        for (size_t start = 0; start <= error.size();) {
            // With no newline left, the end is the text's length. "a\nb" is cut at 1 and then at
            // 3; start becomes 4, past the size of 3, and the loop stops.
            size_t end = std::min(error.find('\n', start), error.size());
            logError(error.substr(start, end - start));
            start = end + 1;
        }
        return nullptr;
    }
    if (a->path().empty()) a->setPath(std::string(path));
    // If the loader published the asset already, emplace keeps that entry, and returning
    // it->second gives callers the instance that others may hold by now.
    auto [it, inserted] = c.byFile.emplace(file, a);
    return it->second;
}

}  // namespace

namespace {
std::string searchFor(std::string_view path) {
    if (!validPath(path)) return {};
    if (!contentOverlayDir().empty())
        if (std::string f = fileIn(contentOverlayDir(), path); !f.empty()) return f;
    return fileIn(contentDir(), path);
}
}  // namespace

std::string Resources::fileFor(std::string_view path) {
    if (!reading) return searchFor(path);
    auto [it, fresh] = reading->found.try_emplace(std::string(path));
    // A path that names no file is remembered as empty too, so one reading searches for it once.
    if (fresh) it->second = searchFor(path);
    return it->second;
}

std::string Resources::pathOf(const std::string& file) {
    const std::string& dir = under(contentOverlayDir(), file) ? contentOverlayDir() : contentDir();
    std::string rel = fs::path(file).lexically_relative(dir).generic_string();
    const AssetLoader* loader = findAssetLoader(rel);
    if (!loader) return rel;
    for (const auto& suffix : assetSuffixes())
        if (rel.size() > suffix.size() && rel.ends_with(suffix)) return rel.substr(0, rel.size() - suffix.size());
    return rel;
}

std::shared_ptr<Asset> Resources::load(std::string_view path) { return loadFile(fileFor(path), path); }

bool Resources::cached(std::string_view path) {
    std::string file = fileFor(path);
    return !file.empty() && cache().byFile.contains(file);
}

std::shared_ptr<Asset> Resources::loadShipped(std::string_view path) {
    // Skips the overlay. As the cache goes by file, the shipped asset and the overlay's asset of
    // the same path are separate entries.
    return validPath(path) ? loadFile(fileIn(contentDir(), path), path) : nullptr;
}

namespace {
bool deferLazy = true;
}  // namespace

void Resources::setDeferLazyReferences(bool on) { deferLazy = on; }
bool Resources::deferLazyReferences() { return deferLazy; }

Asset* loadDeferred(const AssetRefBase& ref) {
    if (!ref.deferred) return ref.asset.get();
    const DeferredLoad& d = *ref.deferred;
    auto a = Resources::load(ref.path);
    auto report = [&](const std::string& what) {
        if (!d.reported) logError(d.file, ": ", d.jsonPath.empty() ? "/" : d.jsonPath, ": ", what);
        d.reported = true;
    };
    if (!a) report(concat("missing resource \"", ref.path, "\""));
    else if (!d.kind->accepts(a.get()))
        report(concat("resource \"", ref.path, "\" is a ", detail::demangle(typeid(*a).name()), ", not a ",
                      detail::demangle(d.kind->typeName)));
    else ref.asset = std::move(a);
    // Dropped after success and failure alike, so a later call answers asset without another try.
    // d refers into this record and must not be used below.
    ref.deferred.reset();
    return ref.asset.get();
}

void Resources::publish(const std::string& file, std::shared_ptr<Asset> asset) {
    if (asset->path().empty()) asset->setPath(pathOf(file));
    // Unlike the emplace in loadFile, this replaces an existing entry.
    cache().byFile[file] = std::move(asset);
}

int Resources::releaseUnused(std::string_view keepWhatReadingRead) {
    Cache& c = cache();
    std::unordered_set<std::string> keep;
    if (!keepWhatReadingRead.empty())
        if (auto r = c.readWith.find(fileFor(keepWhatReadingRead)); r != c.readWith.end())
            keep.insert(r->second.begin(), r->second.end());
    int released = 0;
    // Letting one go may leave others held by the cache alone: go round until none is.
    for (bool again = true; again;) {
        again = false;
        for (auto it = c.byFile.begin(); it != c.byFile.end();) {
            // A count of 1 is the cache's own. If a template held a picture, the picture's count
            // falls from 2 to 1 once the template goes, which frees it in this round or the next.
            if (it->second.use_count() == 1 && !keep.contains(it->first)) {
                c.readWith.erase(it->first);
                // Held until its entry is erased, so the asset's destructor runs when the map is
                // whole and the iterator has already moved on.
                auto gone = std::move(it->second);
                it = c.byFile.erase(it);
                gone.reset();
                ++released;
                again = true;
            } else {
                ++it;
            }
        }
    }
    return released;
}

void Resources::clearCache() {
    Cache& c = cache();
    // Assets may release others while being destroyed: empty the map first.
    auto old = std::move(c.byFile);
    // A moved-from map may still hold entries, so it is emptied explicitly.
    c.byFile.clear();
    c.failed.clear();
    c.readWith.clear();
    // Templates may refer to themselves (a projectile spawning its like): drop their
    // trees so that such cycles of shared ownership are freed.
    for (auto& [file, a] : old) {
        if (auto* t = dynamic_cast<ObjectTemplate*>(a.get())) t->root_ = std::make_unique<ProtoNode>();
        if (auto* s = dynamic_cast<SceneAsset*>(a.get())) s->roots.clear();
    }
    old.clear();
}

const DataAssetType* findDataAssetType(std::string_view name) {
    for (const auto& t : dataTypes())
        if (t->name == name) return t.get();
    return nullptr;
}

// A type of a known name is replaced in place, and each lives in its own allocation, so references
// handed out earlier stay valid as the list grows.
const DataAssetType& addDataAssetType(DataAssetType type) {
    for (auto& t : dataTypes())
        if (t->name == type.name) {
            *t = std::move(type);
            return *t;
        }
    dataTypes().push_back(std::make_unique<DataAssetType>(std::move(type)));
    return *dataTypes().back();
}

}  // namespace sb

#pragma once
// The resource folder: assets loaded by path ("GameSettings", "Icons/IconPunch"),
// without the file ending. A path names the first file that exists for one of the
// registered endings (longest first). Each file is loaded once; every later load of it
// answers the same instance for the whole run.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/asset.h"
#include "engine/core/fields.h"

namespace sb {

class Resources {
public:
    // Null when no file exists (no error line) or the file is broken (error lines).
    static std::shared_ptr<Asset> load(std::string_view path);
    // Null as well when the asset is of another type.
    template <class T>
    static std::shared_ptr<T> load(std::string_view path) { return std::dynamic_pointer_cast<T>(load(path)); }

    // What a path names in the content folder alone, under the overlay's file: an
    // overlay template that extends the shipped one of its own path.
    static std::shared_ptr<Asset> loadShipped(std::string_view path);

    // The file a path names (the overlay's first, see contentOverlayDir), or empty.
    static std::string fileFor(std::string_view path);
    // The resource path of a file below the content or overlay folder ("Icons/IconPunch").
    static std::string pathOf(const std::string& file);
    // Whether content reading leaves lazy references (LazyAssetRef) for their first use;
    // on by default, off while --check-content reads everything.
    static void setDeferLazyReferences(bool on);
    static bool deferLazyReferences();
    // Whether the file a path names is in memory now.
    static bool cached(std::string_view path);
    // Lets go of every asset that nothing but the cache holds any more (a scene load does,
    // after the old scene is gone): memory stays that of the scene in play, and an asset
    // needed again is read again. What reading `keepWhatReadingRead` read stays (the new
    // scene's templates: it holds copies, and its start often reads them again). Answers
    // how many were let go.
    static int releaseUnused(std::string_view keepWhatReadingRead = {});
    // Forgets every loaded asset (tests that switch content folders).
    static void clearCache();
    // Loaders that build assets in several steps publish them first, so that an asset
    // referring back to one still being loaded gets the same instance.
    static void publish(const std::string& file, std::shared_ptr<Asset> asset);
};

// A plain text file (".txt").
class TextAsset : public Asset {
public:
    std::string text;
};

// Settings assets: a record type that is also an Asset, loaded from
// {"type": "<name>", "fields": {...}}.
struct DataAssetType {
    std::string name;
    std::shared_ptr<Asset> (*make)() = nullptr;
    void (*visitFields)(Asset&, FieldVisitor&) = nullptr;
};

const DataAssetType* findDataAssetType(std::string_view name);
const DataAssetType& addDataAssetType(DataAssetType type);

template <class T>
const DataAssetType& registerDataAsset(std::string name) {
    static_assert(std::is_base_of_v<Asset, T>, "data assets derive from sb::Asset");
    static_assert(HasFields<T>, "declare the asset's fields: template <class Visit> void fields(Visit& v)");
    return addDataAssetType({std::move(name), [] { return std::shared_ptr<Asset>(std::make_shared<T>()); },
                             [](Asset& a, FieldVisitor& v) { static_cast<T&>(a).fields(v); }});
}

}  // namespace sb

#pragma once
// A reference to an asset that is read from its file when first used, not with the
// content that names it: for lists of which a run uses one or two (the game scene's
// levels), whose parsing and memory would otherwise come with the scene.
//
//   std::vector<sb::LazyAssetRef<sb::ObjectTemplate>> levels;   // v("levels", levels)
//   if (auto* level = levels[id].get()) instantiate(world(), *level);
//
// Reading the content checks only that the file exists. A broken file, or one that
// holds another kind of asset, is reported at first use, with the line reading would
// have given, and the reference then reads as null. --check-content reads everything
// at once, as before.
#include <memory>
#include <string>

#include "engine/core/fields.h"

namespace sb {

// What a lazy reference keeps until it is used: its kind and where content named it.
// Copies of the reference share it, so a problem is reported once. It keeps no asset:
// what the copies loaded goes when they do.
struct DeferredLoad {
    const AssetKind* kind = nullptr;
    std::string file;      // the content file that names it
    std::string jsonPath;  // where in that file
    mutable bool reported = false;
};

// Loads a deferred reference now (once); answers its asset or null.
Asset* loadDeferred(const AssetRefBase& ref);

template <class T>
struct LazyAssetRef : AssetRefBase {
    LazyAssetRef() = default;
    // One already loaded (code that makes its own list).
    LazyAssetRef(const AssetRef<T>& loaded) : AssetRefBase(loaded) {}
    T* get() const { return static_cast<T*>(deferred ? loadDeferred(*this) : asset.get()); }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
};

template <class T>
const AssetKind& lazyAssetKindOf() {
    static const AssetKind kind{typeid(T).name(), assetKindOf<T>().accepts, true};
    return kind;
}

template <class T>
void visitField(FieldVisitor& v, const char* name, LazyAssetRef<T>& x) { v.asset(name, x, lazyAssetKindOf<T>()); }

}  // namespace sb

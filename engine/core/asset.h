#pragma once
// Assets loaded from the resource folder by path, and references to them from fields.
#include <memory>
#include <string>

namespace sb {

class Asset {
public:
    virtual ~Asset() = default;
    const std::string& path() const { return path_; }
    void setPath(std::string p) { path_ = std::move(p); }

private:
    std::string path_;
};

struct DeferredLoad;

struct AssetRefBase {
    std::string path;                      // resource path, as content names it
    mutable std::shared_ptr<Asset> asset;  // the loaded asset, or null
    // Set while a reference that loads on first use (LazyAssetRef) has not been used.
    mutable std::shared_ptr<const DeferredLoad> deferred;

    bool empty() const { return !asset && !deferred; }
    // An unused lazy reference equals a used one of the same path.
    bool operator==(const AssetRefBase& o) const {
        return path == o.path && (asset == o.asset || deferred || o.deferred);
    }
};

template <class T>
struct AssetRef : AssetRefBase {
    AssetRef() = default;
    AssetRef(std::shared_ptr<T> a) {
        if (a) { path = a->path(); asset = std::move(a); }
    }
    T* get() const { return static_cast<T*>(asset.get()); }
    std::shared_ptr<T> shared() const { return std::static_pointer_cast<T>(asset); }
    T* operator->() const { return get(); }
    explicit operator bool() const { return bool(asset); }
};

class ObjectTemplate;
using TemplateRef = AssetRef<ObjectTemplate>;

}  // namespace sb

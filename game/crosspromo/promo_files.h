#pragma once
// The files one promotion handler keeps in the data folder: the cached descriptor and
// one icon per app index. Icon names come from the index alone, never from the
// downloaded text, so a descriptor cannot name a file.
#include <memory>
#include <string>
#include <string_view>

#include "engine/io/picture.h"
#include "engine/ui/sprite.h"

namespace Tessel {

class PromoFiles {
public:
    constexpr PromoFiles(std::string_view cacheFile, std::string_view iconPrefix)
        : cacheFile_(cacheFile), iconPrefix_(iconPrefix) {}

    std::string_view cacheFile() const { return cacheFile_; }
    // Where a broken cache is moved, so it is kept for a look but no longer read.
    std::string brokenCacheFile() const { return std::string(cacheFile_) + ".broken"; }
    std::string imageFile(int index) const { return std::string(iconPrefix_) + std::to_string(index) + ".png"; }

    std::string GetSettingsFilePath() const;
    bool ConfigFileExists() const;
    std::string GetImagePath(int index) const;
    bool ImageExists(int index) const;
    // Null when the file is missing or does not decode; `error` says which.
    std::shared_ptr<sb::Picture> LoadPNG(int index, std::string& error) const;
    // The icon as a sprite over the whole picture, pivot in the middle, 40 pixels per unit.
    std::shared_ptr<sb::ui::Sprite> GetSprite(int index, std::string& error) const;

private:
    std::string_view cacheFile_, iconPrefix_;
};

namespace MoreAppsPage {
struct Utils {
    static constexpr std::string_view MORE_APPS_FILENAME = "Tessel_MoreApps.json";
    static constexpr PromoFiles files{MORE_APPS_FILENAME, "MoreAppIcon_"};
};
}  // namespace MoreAppsPage

namespace SelfCrossPromo {
struct NativeAdsUtils {
    static constexpr std::string_view MORE_APPS_FILENAME = "Tessel_NativeAds.json";
    static constexpr PromoFiles files{MORE_APPS_FILENAME, "NativeAds_"};
};
struct SelfCrossPromoUtils {
    static constexpr std::string_view MORE_APPS_FILENAME = "Tessel_SelfCrossPromo.json";
    static constexpr PromoFiles files{MORE_APPS_FILENAME, "SelfCrossPromo_"};
};
}  // namespace SelfCrossPromo

}  // namespace Tessel

/*
 * Maps a handler's cache and icon names to data folder paths and loads icons from there. GetSprite
 * builds on LoadPNG, and a null picture passes through both with the reason left in `error`.
 */
#include "game/crosspromo/promo_files.h"

#include "engine/io/data_folder.h"
#include "engine/render/picture_sprite.h"

namespace Tessel {

// Falls back to the bare file name when no path can be made; the reason is dropped, so the result
// alone does not show the failure.
std::string PromoFiles::GetSettingsFilePath() const {
    std::string error;
    return sb::dataPath(cacheFile_, error).value_or(std::string(cacheFile_));
}

bool PromoFiles::ConfigFileExists() const { return sb::dataFileExists(cacheFile_); }

std::string PromoFiles::GetImagePath(int index) const {
    std::string error;
    return sb::dataPath(imageFile(index), error).value_or(imageFile(index));
}

bool PromoFiles::ImageExists(int index) const { return sb::dataFileExists(imageFile(index)); }

std::shared_ptr<sb::Picture> PromoFiles::LoadPNG(int index, std::string& error) const {
    auto picture = sb::loadDataPicture(imageFile(index), error);
    return picture ? picture->copyWithoutMipmaps() : nullptr;
}

std::shared_ptr<sb::ui::Sprite> PromoFiles::GetSprite(int index, std::string& error) const {
    auto picture = LoadPNG(index, error);
    return picture ? sb::spriteFromPicture(picture) : nullptr;
}

}  // namespace Tessel

#pragma once
// Loaders turn a file of the resource folder into an asset, chosen by the file name's
// ending (".wav", ".clip.json", ".png"). Subsystems register theirs from static
// initialisers; the resource folder asks for the loader of each file it opens.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/asset.h"

namespace sb {

// Answers the asset, or null with `error` set to a line that names the file and the place.
using AssetLoader = std::function<std::shared_ptr<Asset>(const std::string& filePath, std::string& error)>;

void registerAssetLoader(std::string suffix, AssetLoader loader);
// The loader with the longest matching suffix, or null.
const AssetLoader* findAssetLoader(std::string_view fileName);
// Every registered suffix, longest first.
std::vector<std::string> assetSuffixes();

// The content folder the game reads (content/ of the source tree unless set).
const std::string& contentDir();
void setContentDir(std::string dir);

// A folder whose files add to or replace the content folder's for this run (a test's
// own scene, a mod): every content file is looked for there first. Empty: none.
const std::string& contentOverlayDir();
void setContentOverlayDir(std::string dir);
// The file at `relative` ("platform/app.json") in the overlay when it has one, else in
// the content folder (whether or not it exists there).
std::string contentFile(std::string_view relative);

}  // namespace sb

#pragma once
// The app's persistent data folder (preferences, caches, downloaded files) and the
// files in it. Names are relative to the folder and may never leave it: absolute
// names, "..", "." and empty parts are refused before anything touches the disk.
#include <optional>
#include <string>
#include <string_view>

namespace sb {

// $XDG_DATA_HOME/sidebrawl, else $HOME/.local/share/sidebrawl, unless set.
const std::string& dataFolder();
// The app sets this for --data-dir; an empty path goes back to the default.
void setDataFolder(std::string path);

// The full path of `name` inside the data folder, or nothing with `error` set.
std::optional<std::string> dataPath(std::string_view name, std::string& error);

// Each answers false / nothing with `error` set to a line naming the file.
std::optional<std::string> readDataFile(std::string_view name, std::string& error);
// Writes replace the old file durably (see durable_file.h): a reader or a crash never
// leaves half a file. Missing folders on the way are made.
bool writeDataFile(std::string_view name, std::string_view bytes, std::string& error);
bool dataFileExists(std::string_view name);
// Deleting a file that is not there succeeds.
bool deleteDataFile(std::string_view name, std::string& error);

}  // namespace sb

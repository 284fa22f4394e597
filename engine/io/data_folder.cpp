/*
 * Finds the app's data folder and reads, writes, checks and deletes files in it. File operations
 * first send the name through dataPath, which refuses bad names before the disk is touched, and go
 * on only with the full path it returns. The folder is a process-wide setting looked up on each
 * call, so an override should be set before the first file is used.
 */
#include "engine/io/data_folder.h"

#include "engine/core/durable_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace sb {
namespace fs = std::filesystem;

namespace {

std::string& overridden() {
    static std::string path;
    return path;
}

std::string defaultFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, as the XDG rules ask, and HOME is tried next.
    if (xdg && *xdg == '/') return (fs::path(xdg) / "sidebrawl").string();
    const char* home = std::getenv("HOME");
    if (home && *home) return (fs::path(home) / ".local/share/sidebrawl").string();
    return (fs::temp_directory_path() / "sidebrawl").string();
}

}  // namespace

const std::string& dataFolder() {
    // Worked out once, on first use; later changes to the environment have no effect.
    static std::string fallback = defaultFolder();
    return overridden().empty() ? fallback : overridden();
}

void setDataFolder(std::string path) { overridden() = std::move(path); }

std::optional<std::string> dataPath(std::string_view name, std::string& error) {
    auto refuse = [&](const char* why) {
        error = "data file name '" + std::string(name) + "' refused: " + why;
        return std::nullopt;
    };
    if (name.empty()) return refuse("empty");
    if (name.find('\0') != std::string_view::npos) return refuse("holds a NUL byte");
    if (name.front() == '/') return refuse("absolute");
    if (name.find('\\') != std::string_view::npos) return refuse("holds a backslash");
    size_t start = 0;
    // The `<=` gives a trailing slash its own empty last part: "a/" yields "a", then "" at start
    // 2, and is refused. "a/b" ends with start at 4, past its size of 3.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return refuse("leaves the data folder or has an empty part");
        start = end + 1;
    }
    return (fs::path(dataFolder()) / fs::path(std::string(name))).string();
}

std::optional<std::string> readDataFile(std::string_view name, std::string& error) {
    auto path = dataPath(name, error);
    if (!path) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in) {
        error = "cannot read data file '" + *path + "': " + std::strerror(errno);
        return std::nullopt;
    }
    std::ostringstream out;
    // An empty file sets the failbit on `out`, not an error here: the result is an empty string,
    // distinct from nothing.
    out << in.rdbuf();
    if (in.bad()) {
        error = "cannot read data file '" + *path + "'";
        return std::nullopt;
    }
    return std::move(out).str();
}

bool writeDataFile(std::string_view name, std::string_view bytes, std::string& error) {
    auto path = dataPath(name, error);
    if (!path) return false;
    std::error_code ec;
    // Folders that already exist are not an error.
    fs::create_directories(fs::path(*path).parent_path(), ec);
    if (ec) {
        error = "cannot make the folder of data file '" + *path + "': " + ec.message();
        return false;
    }
    return replaceFileDurably(*path, bytes, error);
}

// A refused name, a folder or a failed lookup all answer false; the reason is dropped.
bool dataFileExists(std::string_view name) {
    std::string error;
    auto path = dataPath(name, error);
    std::error_code ec;
    return path && fs::is_regular_file(*path, ec);
}

bool deleteDataFile(std::string_view name, std::string& error) {
    auto path = dataPath(name, error);
    if (!path) return false;
    std::error_code ec;
    // Removing a missing file leaves `ec` clear, so it counts as success.
    fs::remove(*path, ec);
    if (ec) {
        error = "cannot delete data file '" + *path + "': " + ec.message();
        return false;
    }
    return true;
}

}  // namespace sb

/*
 * Locates the running program through Linux's /proc and probes folders placed relative to a
 * program's path for the build list.
 */
#include "engine/platform/content_folder.h"

#include <unistd.h>

#include <filesystem>

namespace sb {

namespace fs = std::filesystem;

ContentSearch findContentFolder(const std::string& executable, const std::string& developerFolder) {
    ContentSearch s;
    std::error_code ec;
    const fs::path bin = fs::absolute(executable, ec).parent_path();
    std::vector<fs::path> places{bin / "content", bin / SIDEBRAWL_DATA_FROM_BIN};
    if (!developerFolder.empty()) places.emplace_back(developerFolder);
    for (const fs::path& p : places) {
        const fs::path place = p.lexically_normal();
        // Noted before the check, so a failed search leaves `found` empty and `tried` complete.
        s.tried.push_back(place.generic_string());
        if (fs::is_regular_file(place / "build.json", ec)) {
            s.found = s.tried.back();
            break;
        }
    }
    return s;
}

std::string runningExecutable(const char* argv0) {
    std::error_code ec;
    // Where /proc cannot be read, argv0 stands in, and a null one gives an empty string.
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty()) return self.string();
    return argv0 ? argv0 : "";
}

}  // namespace sb

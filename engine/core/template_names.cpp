/*
 * Looks through one folder under the overlay and the content directory, keeps the names that load
 * as object templates, and joins them into a sorted list.
 */
#include "engine/core/template_names.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/core/asset_loaders.h"
#include "engine/core/object_template.h"
#include "engine/core/resources.h"

namespace sb {

std::string templateNamesIn(std::string_view folder) {
    std::vector<std::string> names;
    const std::string sub(folder);
    for (const std::string& dir : {contentOverlayDir(), contentDir()}) {
        // With an error code, a missing folder tests as false instead of throwing, so a directory
        // without it is skipped.
        std::error_code ec;
        if (dir.empty() || !std::filesystem::is_directory(dir + "/" + sub, ec)) continue;
        for (const auto& e : std::filesystem::directory_iterator(dir + "/" + sub, ec)) {
            std::string name = e.path().filename().string();
            // Clips, controllers and sprites carry a second ending; templates do not.
            if (!name.ends_with(".json")) continue;
            // Drops ".json": "Heavy.json" gives "Heavy", while "Heavy.clip.json" gives
            // "Heavy.clip" and is passed over for its dot.
            name.resize(name.size() - 5);
            if (name.find('.') != std::string::npos) continue;
            if (Resources::load<ObjectTemplate>(sub + "/" + name) &&
                std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out.empty() ? "none" : out;
}

}  // namespace sb

#include "game/enemies/arena_choices.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/core/asset_loaders.h"
#include "engine/core/object_template.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"

namespace {

constexpr const char* kEnemyFolder = "Characters/Enemies";

// The enemies' names: the templates in the enemy folder, the overlay's too.
std::string enemyNames() {
    std::vector<std::string> names;
    for (const std::string& dir : {sb::contentOverlayDir(), sb::contentDir()}) {
        std::error_code ec;
        std::string folder = dir + "/" + kEnemyFolder;
        if (dir.empty() || !std::filesystem::is_directory(folder, ec)) continue;
        for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
            std::string name = e.path().filename().string();
            if (!name.ends_with(".json") || name.ends_with(".clip.json") || name.ends_with(".controller.json")) continue;
            name.resize(name.size() - 5);
            if (sb::Resources::load<sb::ObjectTemplate>(std::string(kEnemyFolder) + "/" + name) &&
                std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out.empty() ? "none" : out;
}

}  // namespace

ArenaChoices& ArenaChoices::of(sb::World& world) {
    if (auto* s = world.service<ArenaChoices>()) return *s;
    return world.setService(std::make_unique<ArenaChoices>());
}

ArenaChoices* ArenaChoices::find(sb::World& world) { return world.service<ArenaChoices>(); }

bool takeArenaChoices(sb::World& world, const std::string& enemyName, std::optional<int> count, bool benchmark,
                      std::string& error) {
    sb::TemplateRef enemy;
    if (!enemyName.empty()) {
        std::string path = std::string(kEnemyFolder) + "/" + enemyName;
        enemy = sb::Resources::load<sb::ObjectTemplate>(path);
        if (!enemy) {
            error = "--arena-enemy " + enemyName + ": no enemy of that name (" + path +
                    " is no object template); enemies: " + enemyNames();
            return false;
        }
    }
    ArenaChoices& choices = ArenaChoices::of(world);
    if (enemy) choices.enemy = enemy;
    if (count) choices.count = count;
    choices.benchmark = benchmark;
    return true;
}

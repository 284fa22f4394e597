/*
 * Checks the level and character asked for and, once both pass, writes them to the world's
 * GlobalGameSettings. The level is checked against the list held by the GameManager found in the
 * loaded game scene asset, the character by loading its template. PlayerSpawnPoint later reads the
 * character from those same settings.
 */
#include "game/bootstrap/run_choices.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/core/asset_loaders.h"
#include "engine/core/log.h"
#include "engine/core/object_template.h"
#include "engine/core/resources.h"
#include "engine/core/template_names.h"
#include "engine/core/scene_manager.h"
#include "game/bootstrap/game_manager.h"
#include "game/frame/global_game_settings.h"

namespace {

// The level templates of the game scene's GameManager: the levels that can be built.
int levelCount() {
    sb::BuildList list = sb::BuildList::read();
    int i = list.indexOf("01_Game");
    auto scene = i < 0 ? nullptr : sb::Resources::load<sb::SceneAsset>(list.scenes[size_t(i)].path);
    if (!scene) return 0;
    std::vector<const sb::ProtoNode*> open;
    for (const auto& r : scene->roots) open.push_back(r.get());
    // Walks the scene's nodes with an explicit stack; the first GameManager met decides the count,
    // even if its list is empty.
    while (!open.empty()) {
        const sb::ProtoNode* n = open.back();
        open.pop_back();
        for (const auto& c : n->components)
            if (auto* m = dynamic_cast<const GameManager*>(c.instance.get())) return int(m->levels.size());
        for (const auto& k : n->children) open.push_back(k.get());
    }
    return 0;
}

}  // namespace

bool takeRunChoices(sb::World& world, std::optional<int> level, const std::string& playerName, std::string& error) {
    if (level) {
        int count = levelCount();
        // Ids start at 0: with 3 levels, 0 to 2 pass and 3 is refused. A count of 0 refuses every
        // id.
        if (*level < 0 || *level >= count) {
            error = count == 0 ? "--level: the game scene 01_Game builds no levels"
                               : sb::concat("--level ", *level, ": the game has level ids 0 to ", count - 1);
            return false;
        }
    }
    sb::TemplateRef player;
    if (!playerName.empty()) {
        player = sb::Resources::load<sb::ObjectTemplate>("Characters/" + playerName);
        if (!player) {
            error = "--player " + playerName + ": no character of that name (Characters/" + playerName +
                    " is no object template); characters: " + sb::templateNamesIn("Characters");
            return false;
        }
    }
    // Writing waits until here so that a bad character name also leaves a good level unset. An
    // option that was not given keeps the value already in the settings.
    GlobalGameSettings& run = GlobalGameSettings::of(world);
    if (level) run.currentLevelId = *level;
    if (player) run.Player1Prefab = player;
    return true;
}

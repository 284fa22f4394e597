// The run-wide values in the state dump: the settings asset, the current level, the
// chosen character and the level list.
#include "engine/core/object_template.h"
#include "engine/core/state_dump.h"
#include "engine/core/world.h"
#include "game/frame/game_settings.h"
#include "game/frame/global_game_settings.h"

[[maybe_unused]] static const bool dumpsRunValues = [] {
    sb::addStateDumpSection("run", [](sb::World& world, sb::FieldVisitor& v) {
        if (auto settings = GameSettings::Load(); settings && v.beginRecord("settings")) {
            settings->fields(v);
            v.endRecord();
        }
        const GlobalGameSettings& run = GlobalGameSettings::of(world);
        int level = run.currentLevelId;
        sb::TemplateRef player = run.Player1Prefab;
        auto levels = run.LevelData;
        v("currentLevelId", level);
        v("Player1Prefab", player);
        v("LevelData", levels);
    });
    return true;
}();

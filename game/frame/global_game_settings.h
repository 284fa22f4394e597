#pragma once
// The values that live for the whole run and survive scene loads. Never reset.
#include <memory>
#include <vector>

#include "engine/core/asset.h"
#include "game/frame/level_data.h"

class GlobalGameSettings {
public:
    GlobalGameSettings() = delete;

    // The character chosen on the character screen in this run; empty until then, and
    // the spawn point then uses its own default.
    static inline sb::TemplateRef Player1Prefab;
    // Nothing in the game adds to it; an empty list makes the end screen replay the scene.
    static inline std::vector<std::shared_ptr<::LevelData>> LevelData;
    static inline int currentLevelId = 0;
};

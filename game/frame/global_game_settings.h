#pragma once
// The values that live for the whole run and survive scene loads. Never reset. Each
// world holds its own, so two worlds in one process never see each other's choices.
#include <memory>
#include <vector>

#include "engine/core/asset.h"
#include "game/frame/level_data.h"

namespace sb { class World; }

class GlobalGameSettings {
public:
    // The character chosen on the character screen in this run; empty until then, and
    // the spawn point then uses its own default.
    sb::TemplateRef Player1Prefab;
    // Nothing in the game adds to it; an empty list makes the end screen replay the scene.
    std::vector<std::shared_ptr<::LevelData>> LevelData;
    int currentLevelId = 0;

    // The world's settings, made on first use.
    static GlobalGameSettings& of(sb::World& world);
};

#pragma once
// One level as the level selection lists it; plain data, held by reference.
#include <string>

#include "engine/core/asset.h"
#include "engine/ui/sprite.h"

struct LevelData {
    std::string levelTitle;                    // display title; nothing reads it
    sb::AssetRef<sb::ui::Sprite> levelSprite;  // display picture; nothing reads it
    std::string sceneToLoad;                   // the scene that plays this level
    int levelId = 0;                           // becomes GlobalGameSettings::currentLevelId

    template <class Visit> void fields(Visit& v) {
        v("levelTitle", levelTitle);
        v("levelSprite", levelSprite);
        v("sceneToLoad", sceneToLoad);
        v("levelId", levelId);
    }
};

#pragma once
// One level as the level selection lists it; plain data, held by reference.
#include <string>

struct LevelData {
    std::string levelTitle;   // display title; nothing reads it
    std::string sceneToLoad;  // the scene that plays this level
    int levelId = 0;          // becomes GlobalGameSettings::currentLevelId

    template <class Visit> void fields(Visit& v) {
        v("levelTitle", levelTitle);
        v("sceneToLoad", sceneToLoad);
        v("levelId", levelId);
    }
};

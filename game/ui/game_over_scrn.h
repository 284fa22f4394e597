#pragma once
// The end-of-level screen: each time it is shown it records the level's progress (a
// won level unlocks the next one), counts the coin total up and, with a next-level
// button, plays the star sounds. With replayOnAnyKey the first action pressed plays
// the level again (or the next one, when the run has a level list).
#include <string>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/text.h"
#include "game/ui/ui_scene_loader.h"

enum class BUTTONSTATE;

class GameOverScrn : public UISceneLoader {
public:
    // Unlocking stops at this level id; from it on there is no next-level button.
    static constexpr int kLastLevelId = 14;

    sb::ObjectRef nextButton;           // none on the defeat screen
    sb::Ref<sb::ui::Text> coinsText;    // where the coin total is counted up
    bool restartInProgress = false;     // a level load was asked for since the screen was shown
    // Only a won level records progress: the defeat screen turns this off.
    bool recordsProgress = true;
    // A screen with buttons turns this off, so arrows and Enter work the buttons
    // instead of replaying.
    bool replayOnAnyKey = true;

    template <class Visit> void fields(Visit& v) {
        UISceneLoader::fields(v);
        v("nextButton", nextButton);
        v("coinsText", coinsText);
        v("restartInProgress", restartInProgress);
        v("recordsProgress", recordsProgress);
        v("replayOnAnyKey", replayOnAnyKey);
    }

    void onEnable() override;
    void onDisable() override;

    void OnInputEvent(const std::string& action, BUTTONSTATE buttonState);
    // Makes levelId current and loads the scene, once per showing.
    void LoadLevel(const std::string& sceneName, int levelId);
    std::string GetNextSceneName() const;
    bool lastLevelReached() const;

private:
    void recordProgress();
    sb::Routine PlaySounds();
};

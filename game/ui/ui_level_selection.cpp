/*
 * Maps the stored progress onto the level buttons and starts the chosen level. The button refresh
 * and the choice both go through unlockedLevel, so a button's state and the check in SelectLevel
 * follow one bound. The chosen id reaches the game scene through GlobalGameSettings, as the scene
 * name is the same for each level.
 */
#include "game/ui/ui_level_selection.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/scene_manager.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/audio/global_audio_player.h"
#include "game/frame/global_game_settings.h"

[[maybe_unused]] static const auto levelSelectionType = sb::registerComponent<UILevelSelection>("UILevelSelection")
                                                            .answers("SelectLevel", &UILevelSelection::SelectLevel)
                                                            .answers("Back", &UILevelSelection::Back)
                                                            .answers("CheckUnlockLevels", &UILevelSelection::CheckUnlockLevels);

namespace {
constexpr const char* kUnlockedKey = "LevelsUnlocked";
}  // namespace

int UILevelSelection::unlockedLevel() {
    sb::Preferences& prefs = sb::Preferences::get();
    const int stored = prefs.getInt(kUnlockedKey);
    // With ids 0 to 14, a stored 20 becomes 14 and a stored -3 becomes 0. Writing the result back
    // keeps the error line from repeating on the next read.
    const int level = std::clamp(stored, 0, kLastLevelId);
    if (level != stored) {
        sb::logError("UILevelSelection: stored \"", kUnlockedKey, "\" ", stored, " is not a level id (0 to ", kLastLevelId,
                     "); using ", level);
        prefs.setInt(kUnlockedKey, level);
    }
    return level;
}

void UILevelSelection::onEnable() {
    if (coinsTextLevels) coinsTextLevels->setText(std::to_string(sb::Preferences::get().getInt("Coins")));
    CheckUnlockLevels();
    // Hidden again on each enable, since SelectLevel leaves the indicator shown.
    if (loading) loading->setActive(false);
}

void UILevelSelection::CheckUnlockLevels() {
    const int unlocked = unlockedLevel();
    for (size_t i = 0; i < levelButtons.size(); ++i) {
        sb::ui::Button* button = levelButtons[i].get();
        // An empty entry is reported and skipped but keeps its place, because the index is the
        // level id.
        if (!button) {
            sb::logError("UILevelSelection on '", object().path(), "': levelButtons/", i, " is no button");
            continue;
        }
        // The bound is inclusive: a stored 2 makes buttons 0, 1 and 2 usable and shows the lock
        // from 3 on.
        const bool usable = int(i) <= unlocked;
        button->setInteractable(usable);
        if (sb::SceneObject* lock = button->object().child(0)) lock->setActive(!usable);
    }
}

void UILevelSelection::SelectLevel(int level) {
    // Locked buttons take no clicks; this guards every other way in (a message, a script).
    if (level < 0 || level > unlockedLevel()) {
        sb::log("UILevelSelection: level ", level, " is locked");
        return;
    }
    GlobalAudioPlayer::of(world()).PlaySFX("UIButtonPress");
    GlobalGameSettings::of(world()).currentLevelId = level;
    sb::SceneManager::of(world()).loadScene("01_Game");
    if (loading) loading->setActive(true);
}

void UILevelSelection::Back() { sb::SceneManager::of(world()).loadScene("02_CharacterSelection"); }

/*
 * Runs the screen shown when a level ends, from progress and coins to the load of the next scene.
 * onEnable() records progress while currentLevelId still names the finished level, then starts the
 * coin and sound routines. An input press goes through OnInputEvent() to LoadLevel(), which sets
 * currentLevelId and loads the scene; restartInProgress lets only the first request through until
 * the screen is enabled again.
 */
#include "game/ui/game_over_scrn.h"

#include <algorithm>

#include "engine/core/preferences.h"
#include "engine/core/scene_manager.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/audio/global_audio_player.h"
#include "game/frame/global_game_settings.h"
#include "game/frame/input_manager.h"
#include "game/ui/button_flicker.h"

[[maybe_unused]] static const auto gameOverScrnType = registerSceneLoader<GameOverScrn>("GameOverScrn");

namespace {

constexpr float kFirstStarDelay = 0.4f;  // s of game time
constexpr float kStarInterval = 0.7f;    // s of game time

}  // namespace

void GameOverScrn::onEnable() {
    if (replayOnAnyKey) InputManager::onInputEvent(world()).subscribe(this, &GameOverScrn::OnInputEvent);
    restartInProgress = false;
    if (recordsProgress) recordProgress();
    // Set both ways: the interface outlives the level that hid it.
    if (nextButton) nextButton->setActive(GlobalGameSettings::of(world()).currentLevelId < kLastLevelId);
    startRoutine(CoinsCounter(coinsText), "CoinsCounter");
    if (nextButton) startRoutine(PlaySounds(), "PlaySounds");
}

void GameOverScrn::onDisable() { InputManager::onInputEvent(world()).unsubscribe(this); }

// Finishing the newest unlocked level unlocks the next one; replaying an older one
// changes nothing.
void GameOverScrn::recordProgress() {
    auto& prefs = sb::Preferences::get();
    const int unlocked = prefs.getInt("LevelsUnlocked");
    const int current = GlobalGameSettings::of(world()).currentLevelId;
    // With LevelsUnlocked at 3, finishing level 3 stores 4 and finishing level 2 stores nothing;
    // the value stops growing at kLastLevelId.
    if (unlocked < kLastLevelId && current >= unlocked) prefs.setInt("LevelsUnlocked", unlocked + 1);
}

sb::Routine GameOverScrn::PlaySounds() {
    const auto& audio = GlobalAudioPlayer::of(world());
    // The pops fall at about 0.4, 1.1 and 1.8 s after the screen opens.
    co_await sb::seconds(kFirstStarDelay);
    audio.PlaySFX("StarPop");
    co_await sb::seconds(kStarInterval);
    audio.PlaySFX("StarPop");
    co_await sb::seconds(kStarInterval);
    audio.PlaySFX("StarPop");
}

void GameOverScrn::OnInputEvent(const std::string& /*action*/, BUTTONSTATE buttonState) {
    if (buttonState != BUTTONSTATE::PRESS) return;
    const auto& settings = GlobalGameSettings::of(world());
    // Without a level list, or on its last entry, there is nothing to go on to, so the current
    // scene is loaded again under the same id.
    if (settings.LevelData.empty() || lastLevelReached())
        LoadLevel(sb::SceneManager::of(world()).activeSceneName(), settings.currentLevelId);
    else
        LoadLevel(GetNextSceneName(), settings.currentLevelId + 1);
}

void GameOverScrn::LoadLevel(const std::string& sceneName, int levelId) {
    if (restartInProgress) return;
    restartInProgress = true;
    GlobalAudioPlayer::of(world()).PlaySFX("ButtonStart");
    if (auto* flicker = object().getInChildren<ButtonFlicker>()) flicker->StartButtonFlicker();
    GlobalGameSettings::of(world()).currentLevelId = levelId;
    LoadScene(sceneName);
}

std::string GameOverScrn::GetNextSceneName() const {
    const auto& settings = GlobalGameSettings::of(world());
    const size_t next = size_t(settings.currentLevelId + 1);
    if (next >= settings.LevelData.size() || !settings.LevelData[next]) return {};
    return settings.LevelData[next]->sceneToLoad;
}

bool GameOverScrn::lastLevelReached() const {
    const auto& settings = GlobalGameSettings::of(world());
    const int n = int(settings.LevelData.size());
    // For five levels the last id is 4. An empty list clamps -1 up to 0, so id 0 then counts as
    // last.
    return settings.currentLevelId == std::clamp(n - 1, 0, n);
}

/*
 * Holds two routines for screens that end a scene: the fade and delayed load behind LoadScene, and
 * the coin count-up. The flag loadSceneInProgress turns further requests away until the wait is
 * over.
 */
#include "game/ui/ui_scene_loader.h"

#include "engine/core/preferences.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "game/ui/ui_fader.h"

[[maybe_unused]] static const auto uiSceneLoaderType = registerSceneLoader<UISceneLoader>("UISceneLoader");

void UISceneLoader::LoadScene(const std::string& sceneName) {
    if (loadSceneInProgress) return;
    loadSceneInProgress = true;
    startRoutine(loadAfterFade(sceneName), "LoadScene");
}

// The name is taken by value, since the routine runs on after the caller's string may be gone.
sb::Routine UISceneLoader::loadAfterFade(std::string sceneName) {
    sb::Ref<UIFader> fader = world().findActive<UIFader>();
    if (fader) fader->Fade(UIFader::FADE::FadeOut, fadeDuration, fadeDuration);
    co_await sb::seconds(loadDelay);
    // Cleared before the load is asked for, so a refused load leaves the way open for the next
    // request.
    loadSceneInProgress = false;
    // The scene manager has written the error line naming the scene.
    if (!sb::SceneManager::of(world()).loadScene(sceneName) && fader) fader->Fade(UIFader::FADE::FadeIn, fadeDuration, 0);
}

sb::Routine UISceneLoader::CoinsCounter(sb::Ref<sb::ui::Text> coinsText) {
    const int coins = sb::Preferences::get().getInt("Coins");
    // Integer division drops the remainder: 120 coins give steps of 2 that reach 100, and the line
    // after the loop sets 120. Below 50 coins the label stays at 0 until that line.
    const int step = coins / kCountSteps;
    int shown = 0;
    for (int i = 0; i < kCountSteps; ++i) {
        co_await sb::seconds(wait);
        shown += step;
        if (coinsText) coinsText->setText("Total Coins: " + std::to_string(shown));
    }
    if (coinsText) coinsText->setText("Total Coins: " + std::to_string(coins));
}

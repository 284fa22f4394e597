#pragma once
// Leaves the scene with a fade: darkens the view, waits a second of game time, then
// asks for the next scene, once; requests made while one is pending are ignored. Also
// counts the coin total up in a label, for the end screens.
//
// Screens that leave their scene derive from it; a derived type visits
// `UISceneLoader::fields(v)` in its own fields and registers through
// `registerSceneLoader<T>(name)`, so content can bind "LoadScene" on it too.
#include <string>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/text.h"

class UISceneLoader : public sb::Component {
public:
    bool loadSceneInProgress = false;  // from a request until its load is issued
    float wait = 0.02f;                // s of game time: one step of the coin count-up
    float fadeDuration = 0.4f;         // s
    float loadDelay = 1.0f;            // s of game time between the request and the load

    template <class Visit> void fields(Visit& v) {
        v("loadSceneInProgress", loadSceneInProgress);
        v("wait", wait);
        v("fadeDuration", fadeDuration);
        v("loadDelay", loadDelay);
    }

    // A scene that cannot be loaded leaves this one as it was: the fade is undone and
    // the next request is taken again.
    void LoadScene(const std::string& sceneName);
    // Counts "Total Coins: " up to the stored coin total in 50 steps of `wait`,
    // ending on the exact total.
    sb::Routine CoinsCounter(sb::Ref<sb::ui::Text> coinsText);

    static constexpr int kCountSteps = 50;

private:
    sb::Routine loadAfterFade(std::string sceneName);
};

template <class T>
sb::ComponentTypeBuilder<T> registerSceneLoader(std::string name) {
    static_assert(std::is_base_of_v<UISceneLoader, T>);
    auto builder = sb::registerComponent<T>(std::move(name));
    builder.answers("LoadScene", static_cast<void (T::*)(const std::string&)>(&UISceneLoader::LoadScene));
    return builder;
}

/*
 * Turns a submit or a touch on a level entry into a delayed scene load: both handlers meet in
 * OnSubmit, which checks the entry and records its level before the inherited LoadScene starts the
 * fade.
 */
#include "game/ui/ui_level_item.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/selectable.h"
#include "game/frame/input_manager.h"
#include "game/frame/global_game_settings.h"

[[maybe_unused]] static const auto levelItemType = registerSceneLoader<UILevelItem>("UILevelItem");

void UILevelItem::OnSubmit(sb::ui::BaseEventData& eventData) {
    if (const auto* button = get<sb::ui::Selectable>(); button && !button->isInteractable()) return;
    UIButtonEvents::OnSubmit(eventData);  // its press sound
    if (levelData.sceneToLoad.empty()) {
        sb::logError("UILevelItem on '", object().path(), "': levelData has no sceneToLoad; level ", levelData.levelId,
                     " not started");
        return;
    }
    // Tested before the level id is written, so a repeat press during the fade changes neither the
    // level nor the load; its press sound has played by then.
    if (loadSceneInProgress) return;
    GlobalGameSettings::of(world()).currentLevelId = levelData.levelId;
    LoadScene(levelData.sceneToLoad);
}

void UILevelItem::OnPointerDown(sb::ui::PointerEventData& eventData) {
    sb::ui::BaseEventData fresh(eventData.eventSystem);
    OnSubmit(fresh);
}
